// A clock that never moves, for fuzz targets.
#pragma once

#include "platform/clock.h"

namespace kitemail::fuzz {

class FixedClock : public Clock {
 public:
  std::int64_t MonotonicMs() const override { return 0; }
  LocalTime Local() const override { return {}; }
};

}  // namespace kitemail::fuzz
