// One media player that holds at most one open sound file. The desktop program backs it with its
// media framework; the tests with a player whose position follows a clock they move.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kitemail {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Opens the sound file at `path` (code page 932). Returns 0, or -2 when it cannot be opened.
  // A player is always closed before it is opened again.
  virtual int Open(const std::string& path) = 0;
  // Forgets the open file, if any; playing ends with it.
  virtual void Close() = 0;
  virtual void Seek(std::int64_t ms) = 0;
  // Plays from the current position.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Length of the open file and the current position, in milliseconds.
  virtual std::int64_t GetLength() const = 0;
  virtual std::int64_t GetPosition() const = 0;
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

}  // namespace kitemail
