/*
 * Converts between a mixer control's raw volume bounds and percentages.
 */
#include "notify/master_volume.h"

#include <algorithm>

namespace kitemail {

int VolumeRange::ToPercent(std::int64_t raw) const {
  const std::int64_t span = maximum - minimum;
  const std::int64_t v = std::clamp(raw, minimum, maximum);
  // Example: bounds 0..65536, raw 32768: 3309568 / 65536 gives 50.
  return static_cast<int>(((v - minimum) * 100 + span / 2) / span);
}

std::int64_t VolumeRange::FromPercent(int percent) const {
  return minimum + (maximum - minimum) * std::clamp(percent, 0, 100) / 100;
}

}  // namespace kitemail
