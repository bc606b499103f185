// The time as the program sees it. Everything that waits, repeats or stamps a date asks a Clock,
// so tests can move time by hand.
#pragma once

#include <cstdint>

namespace kitemail {

struct LocalTime {
  int year = 1970;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a clock that never jumps; only differences mean anything.
  virtual std::int64_t MonotonicMs() const = 0;
  virtual LocalTime Local() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t MonotonicMs() const override;
  LocalTime Local() const override;
};

}  // namespace kitemail
