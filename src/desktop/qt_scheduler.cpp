#include "desktop/qt_scheduler.h"

#include <algorithm>

namespace kitemail {

QtScheduler::QtScheduler(std::function<void(int)> on_tick, QObject* parent)
    : QObject(parent), on_tick_(std::move(on_tick)) {}

void QtScheduler::StartTimer(int id, int period_ms) {
  std::unique_ptr<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    // Coarse timers may slip by 5 %; the check interval and animation do not need better, and
    // the system can then batch our wake-ups with others.
    timer->setTimerType(period_ms >= 1000 ? Qt::CoarseTimer : Qt::PreciseTimer);
    connect(timer.get(), &QTimer::timeout, this, [this, id] { on_tick_(id); });
  }
  timer->start(std::max(period_ms, 1));
}

void QtScheduler::StopTimer(int id) {
  const auto it = timers_.find(id);
  if (it != timers_.end()) it->second->stop();
}

bool QtScheduler::IsTimerRunning(int id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

}  // namespace kitemail
