/*
 * Watches the stop-signal descriptor with a Qt read notifier and, for each signal taken from it,
 * calls the stop callback on the event loop's thread.
 */
#include "desktop/stop_signal_notifier.h"

#include <unistd.h>

#include "platform/stop_signals.h"

namespace kitemail {

StopSignalNotifier::StopSignalNotifier(std::function<void()> on_stop, QObject* parent)
    : QObject(parent), fd_(OpenStopSignalFd()), on_stop_(std::move(on_stop)) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    // Take the signal, so that the descriptor is quiet again.
    if (WaitForStopOr(fd_, -1, 0) == 1 && on_stop_) on_stop_();
  });
}

StopSignalNotifier::~StopSignalNotifier() {
  // The notifier is dropped before the descriptor is closed, so it never watches a closed one.
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kitemail
