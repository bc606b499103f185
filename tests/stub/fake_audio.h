// Doubles for the sound ports: a player whose position follows a ManualClock, a mixer whose
// volume the test reads and can take away, and a loop that serves timers on that clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/timer_table.h"
#include "notify/audio_player.h"
#include "notify/master_volume.h"
#include "stub/manual_clock.h"

namespace kitemail::test {

// The sound files a FakeAudioPlayer can open: path -> length in milliseconds.
using FakeSoundFiles = std::map<std::string, std::int64_t>;

class FakeAudioPlayer final : public AudioPlayer {
 public:
  FakeAudioPlayer(const ManualClock& clock, const FakeSoundFiles& files)
      : clock_(clock), files_(files) {}

  int Open(const std::string& path) override {
    const auto file = files_.find(path);
    if (file == files_.end()) return -2;
    length_ = file->second;
    position_ = 0;
    open_ = true;
    opened.push_back(path);
    return 0;
  }
  void Close() override {
    open_ = false;
    playing_ = false;
  }
  void Seek(std::int64_t ms) override {
    seeks.push_back(ms);
    position_ = std::min(ms, length_);
    started_ms_ = clock_.MonotonicMs();
  }
  void Play() override {
    if (!open_) return;
    position_ = GetPosition();
    started_ms_ = clock_.MonotonicMs();
    playing_ = true;
  }
  void Stop() override {
    position_ = GetPosition();
    playing_ = false;
    stopped_at_position.push_back(position_);
  }
  std::int64_t GetLength() const override { return open_ ? length_ : 0; }
  std::int64_t GetPosition() const override {
    if (!open_) return 0;
    if (!playing_) return position_;
    return std::min(length_, position_ + clock_.MonotonicMs() - started_ms_);
  }

  bool open() const { return open_; }
  bool playing() const { return playing_; }

  std::vector<std::string> opened;
  std::vector<std::int64_t> seeks;
  std::vector<std::int64_t> stopped_at_position;

 private:
  const ManualClock& clock_;
  const FakeSoundFiles& files_;
  bool open_ = false;
  bool playing_ = false;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  std::int64_t started_ms_ = 0;
};

// Makes FakeAudioPlayers and keeps a pointer to each, in the order they were made.
struct FakePlayerFactory {
  FakePlayerFactory(const ManualClock& clock, const FakeSoundFiles& files)
      : clock(clock), files(files) {}
  AudioPlayerFactory factory() {
    return [this] {
      auto player = std::make_unique<FakeAudioPlayer>(clock, files);
      made.push_back(player.get());
      return player;
    };
  }
  const ManualClock& clock;
  const FakeSoundFiles& files;
  std::vector<FakeAudioPlayer*> made;
};

class FakeMixer final : public MasterVolume {
 public:
  explicit FakeMixer(int percent) : percent(percent) {}
  bool GetVolumePercent(int& out) override {
    if (!available) return false;
    out = percent;
    return true;
  }
  bool SetVolumePercent(int p) override {
    ++set_attempts;
    if (!available || failing_sets > 0) {
      if (failing_sets > 0) --failing_sets;
      return false;
    }
    percent = p;
    sets.push_back(p);
    return true;
  }

  int percent;
  bool available = true;
  int failing_sets = 0;  // the next this many sets fail, as when the sound server restarts
  int set_attempts = 0;
  std::vector<int> sets;
};

// Moves the clock by `ms` in 10 ms steps and hands every due tick of `timers` to `on_timer`, as
// the desktop program's event loop would.
inline void RunTimers(ManualClock& clock, TimerTable& timers, std::int64_t ms,
                      const std::function<void(int)>& on_timer) {
  for (std::int64_t done = 0; done < ms; done += 10) {
    clock.AdvanceMs(10);
    while (const auto id = timers.TakeDue()) on_timer(*id);
  }
}

}  // namespace kitemail::test
