// The system's output (master) volume as a percentage, and the arithmetic between a mixer
// control's raw range and percent.
#pragma once

#include <cstdint>

namespace kitemail {

class MasterVolume {
 public:
  virtual ~MasterVolume() = default;
  // Each returns false, quietly, when the mixer or its volume control is not available.
  virtual bool GetVolumePercent(int& percent) = 0;
  virtual bool SetVolumePercent(int percent) = 0;
};

// The raw bounds of a mixer's volume control.
struct VolumeRange {
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;

  // A control whose bounds do not span any values cannot be converted.
  bool valid() const { return maximum > minimum; }
  // ((raw - minimum) * 100 + (maximum - minimum) / 2) / (maximum - minimum): the percentage
  // rounded to nearest. `raw` is first held within the bounds. Needs valid().
  int ToPercent(std::int64_t raw) const;
  // minimum + (maximum - minimum) * percent / 100, rounded down, with `percent` held within
  // 0..100. Needs valid().
  std::int64_t FromPercent(int percent) const;
};

}  // namespace kitemail
