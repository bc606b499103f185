#include "notify/master_volume.h"

#include <gtest/gtest.h>

namespace kitemail {
namespace {

TEST(VolumeRange, ConvertsWithTheRoundingOfTheMixer) {
  struct Case {
    std::int64_t minimum, maximum;
    std::int64_t raw;  // read from the mixer
    int percent;       // what it reads as
    int set_percent;   // a percentage to set
    std::int64_t set_raw;
  };
  const Case cases[] = {
      {0, 65536, 32768, 50, 37, 24248},  // the sound server's range
      {0, 65536, 65536, 100, 100, 65536},
      {0, 31, 15, 48, 50, 15},       // a small card range: 15/31 is 48.4 %
      {0, 31, 16, 52, 1, 0},         // 1 % of 31 steps is still step 0
      {0, 3, 2, 67, 67, 2},          // 66.7 rounds up
      {-100, 100, 0, 50, 25, -50},   // bounds below zero
      {0, 100, 250, 100, 150, 100},  // out of range: held within the bounds
      {0, 100, -5, 0, -20, 0},
  };
  for (const Case& c : cases) {
    const VolumeRange range{c.minimum, c.maximum};
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " raw " << c.raw);
    EXPECT_EQ(range.ToPercent(c.raw), c.percent);
    EXPECT_EQ(range.FromPercent(c.set_percent), c.set_raw);
  }
  EXPECT_FALSE((VolumeRange{5, 5}.valid()));
}

TEST(VolumeRange, EveryPercentageComesBackOnTheServersRange) {
  const VolumeRange range{0, 65536};
  for (int p = 0; p <= 100; ++p) EXPECT_EQ(range.ToPercent(range.FromPercent(p)), p) << p;
}

}  // namespace
}  // namespace kitemail
