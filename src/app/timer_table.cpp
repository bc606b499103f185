/*
 * Keeps running timers in a map by id, each holding its period and its next due time on the clock.
 * The owner takes due timers one at a time.
 */
#include "app/timer_table.h"

#include <algorithm>

namespace kitemail {

void TimerTable::StartTimer(int id, int period_ms) {
  period_ms = std::max(period_ms, 1);  // a zero period would fire without pause
  timers_[id] = {period_ms, clock_.MonotonicMs() + period_ms};
}

void TimerTable::StopTimer(int id) {
  timers_.erase(id);
}

int TimerTable::PeriodMs(int id) const {
  const auto it = timers_.find(id);
  return it == timers_.end() ? 0 : it->second.period_ms;
}

std::optional<std::int64_t> TimerTable::NextDueMs() const {
  std::optional<std::int64_t> next;
  for (const auto& [id, timer] : timers_) {
    if (!next || timer.due_ms < *next) next = timer.due_ms;
  }
  return next;
}

std::optional<int> TimerTable::TakeDue() {
  const std::int64_t now = clock_.MonotonicMs();
  auto due = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due_ms <= now &&
        (due == timers_.end() || it->second.due_ms < due->second.due_ms)) {
      due = it;
    }
  }
  if (due == timers_.end()) return std::nullopt;
  // Rescheduled from now, not from the old due time: a 300 ms timer due at 1000 and served at 1700
  // next fires at 2000, so missed ticks are dropped.
  due->second.due_ms = now + due->second.period_ms;
  return due->first;
}

}  // namespace kitemail
