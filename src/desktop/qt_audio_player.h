// One ringtone player on Qt Multimedia (QMediaPlayer + QAudioOutput, GStreamer back end): opens
// a sound file by path, plays it from a position, and reports its length and position.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "notify/audio_player.h"

class QAudioOutput;
class QMediaPlayer;

namespace kitemail {

class QtAudioPlayer final : public AudioPlayer {
 public:
  // How long Open waits for the back end to accept or refuse a file. WAV, MP3 and WMA files are
  // ready in about 10 ms; the bound only matters for a back end that hangs.
  static constexpr int kOpenTimeoutMs = 2000;

  QtAudioPlayer();
  ~QtAudioPlayer() override;
  QtAudioPlayer(const QtAudioPlayer&) = delete;
  QtAudioPlayer& operator=(const QtAudioPlayer&) = delete;

  // `path` in code page 932, as the settings hold it.
  int Open(const std::string& path) override;
  // The same for a path as the file system names it. Serves only the sound back end's events
  // while it waits (no timers, no user input), so nothing re-enters the caller meanwhile.
  int OpenFile(const QString& path);
  void Close() override;
  // Remembered for the next Play: this back end ignores a seek made before playing starts.
  void Seek(std::int64_t ms) override;
  void Play() override;
  void Stop() override;
  std::int64_t GetLength() const override;
  std::int64_t GetPosition() const override;

  bool IsOpen() const { return player_ != nullptr; }
  bool IsPlaying() const;
  // False for MIDI, which the back end synthesises and cannot seek: it plays from its start.
  bool IsSeekable() const;

 private:
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
  std::int64_t start_ms_ = 0;  // where the next Play starts
  // Between Play and the seek it schedules the player still reports its old position: until
  // then the position is the one it starts from.
  bool seek_pending_ = false;
  std::int64_t pending_position_ms_ = 0;
};

// The length in seconds of the sound file at `path` (as the file system names it), measured by
// opening it in a player; nullopt when it cannot be opened.
std::optional<float> SoundFileSeconds(const QString& path);

}  // namespace kitemail
