/*
 * Chooses the tray icon from the statuses, and records in shown_ what was last set so that the
 * error and idle icons are returned only on a change.
 */
#include "app/tray_animation.h"

#include <algorithm>

namespace kitemail {

std::optional<int> TrayAnimation::Tick(std::span<const int> statuses) {
  const bool error = std::find(statuses.begin(), statuses.end(), -1) != statuses.end();
  const bool mail = std::find(statuses.begin(), statuses.end(), 1) != statuses.end();

  // An empty span falls through to idle, whatever the flags say.
  if (!statuses.empty() && error) {
    if (shown_ == -1) return std::nullopt;
    shown_ = -1;
    return kErrorIcon;
  }
  if (!statuses.empty() && mail) {
    shown_ = 1;
    const int icon = kFirstFrameIcon + frame_;
    // Frames run 0, 1, 2, 3, then 0 again.
    frame_ = (frame_ + 1) % 4;
    return icon;
  }
  if (shown_ == 0) return std::nullopt;
  shown_ = 0;
  return kIdleIcon;
}

}  // namespace kitemail
