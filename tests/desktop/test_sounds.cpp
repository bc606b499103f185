/*
 * Builds sound files for tests. MakeTone has sox synthesize a WAV tone directly, and for any other
 * extension first makes such a WAV and then has ffmpeg convert it into the requested file.
 * MidiFileBytes assembles a one-track MIDI file in memory, with AppendBigEndian writing the
 * fixed-width fields of the header and track chunks.
 */
#include "test_sounds.h"

#include <cstdint>

#include "stub/subprocess.h"

namespace kitemail::test {

namespace {

// Writes the low `bytes` bytes of value, most significant first, and drops any higher bits; value
// 96 with bytes 2 gives 0x00 0x60.
void AppendBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

bool MakeTone(const std::filesystem::path& path, double seconds) {
  const std::string length = std::to_string(seconds);
  if (path.extension() == ".wav") {
    return RunProcess({"/usr/bin/env", "sox", "-q", "-n", "-r", "22050", "-c", "1", path.string(),
                       "synth", length, "sine", "440", "vol", "0.3"})
               .exit_code == 0;
  }
  // The intermediate WAV sits beside the target (out.mp3 gives out.mp3.source.wav), and its .wav
  // extension stops the recursion after one level.
  const std::filesystem::path wav = path.string() + ".source.wav";
  if (!MakeTone(wav, seconds)) return false;
  std::vector<std::string> argv = {"/usr/bin/env", "ffmpeg", "-loglevel", "error",
                                   "-y",           "-i",     wav.string()};
  if (path.extension() == ".wma") argv.insert(argv.end(), {"-c:a", "wmav2"});
  argv.push_back(path.string());
  const bool made = RunProcess(argv).exit_code == 0;
  // Removed whether or not ffmpeg succeeded.
  std::filesystem::remove(wav);
  return made;
}

std::string MidiFileBytes(int quarters) {
  constexpr int kTicksPerQuarter = 96;
  std::string track;
  track += std::string("\x00\xC0\x00", 3);  // program 0: piano
  for (int i = 0; i < quarters; ++i) {
    // Pitches cycle through twelve semitones from 60, so the thirteenth note (i = 12) is 60 again.
    const char note = static_cast<char>(60 + i % 12);
    track += std::string("\x00\x90", 2) + note + '\x64';  // note on at once
    track += std::string("\x60\x80", 2) + note + '\x40';  // note off 96 ticks later
  }
  track += std::string("\x00\xFF\x2F\x00", 4);  // end of track

  std::string file = "MThd";
  AppendBigEndian(file, 6, 4);
  AppendBigEndian(file, 0, 2);  // format 0
  AppendBigEndian(file, 1, 2);  // one track
  AppendBigEndian(file, kTicksPerQuarter, 2);
  file += "MTrk";
  AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  return file + track;
}

}  // namespace kitemail::test
