// Which theme icon the tray shows, decided on each tick of the 300 ms animation timer: an error
// icon wins over mail, mail cycles four frames, otherwise the idle icon. The error and idle
// icons are set once on a change of state, not on every tick.
#pragma once

#include <optional>
#include <span>

namespace kitemail {

// Indexes of a theme's six icons.
constexpr int kFirstFrameIcon = 0;
constexpr int kIdleIcon = 4;
constexpr int kErrorIcon = 5;

class TrayAnimation {
 public:
  // The icon to show now, or nullopt to leave the tray as it is. `statuses` holds one mail
  // status per configured account.
  std::optional<int> Tick(std::span<const int> statuses);

  // The idle icon was put into the tray from outside (after the settings are applied).
  void ResetShownToIdle() { shown_ = 0; }

  int frame() const { return frame_; }
  int shown() const { return shown_; }

 private:
  int frame_ = 0;  // 0-3; not reset when the animation stops, so it resumes where it stopped
  int shown_ = 0;  // 0 idle icon shown, 1 animating, -1 error icon shown
};

}  // namespace kitemail
