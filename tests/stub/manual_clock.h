// A clock that moves only when the test moves it.
#pragma once

#include "platform/clock.h"

namespace kitemail::test {

class ManualClock final : public Clock {
 public:
  std::int64_t MonotonicMs() const override { return now_ms_; }
  LocalTime Local() const override { return local_; }

  void AdvanceMs(std::int64_t ms) { now_ms_ += ms; }
  void SetLocal(const LocalTime& local) { local_ = local; }

 private:
  std::int64_t now_ms_ = 1'000'000;
  LocalTime local_{2026, 12, 6, 9, 5, 7, 0};
};

}  // namespace kitemail::test
