// Sound files made at test time: tones by sox, other formats by ffmpeg, MIDI written by hand.
#pragma once

#include <filesystem>
#include <string>

namespace kitemail::test {

// A `seconds`-long 440 Hz tone in `path`, by its extension (.wav, .mp3, .wma, .ogg, .flac).
// Returns false when the tool failed.
bool MakeTone(const std::filesystem::path& path, double seconds);

// A standard MIDI file of one track: `quarters` quarter notes at 120 beats a minute (0.5 s each).
std::string MidiFileBytes(int quarters);

}  // namespace kitemail::test
