// Repeating timers on a Clock, for the headless checker and the tests, with the behaviour of window
// timers: a timer that came due several times while its owner was busy fires once, and its next
// tick is one period after it was served. The owner asks for due timers when it is free and sleeps
// until NextDueMs().
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "app/scheduler.h"
#include "platform/clock.h"

namespace kitemail {

class TimerTable : public Scheduler {
 public:
  explicit TimerTable(const Clock& clock) : clock_(clock) {}

  // Starts or restarts timer `id`: its first tick is `period_ms` from now.
  void StartTimer(int id, int period_ms) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override { return timers_.count(id) != 0; }
  // The period of a running timer, 0 for a stopped one.
  int PeriodMs(int id) const;

  // The monotonic time of the earliest tick of any running timer.
  std::optional<std::int64_t> NextDueMs() const;
  // The due timer with the earliest tick (the lowest id among equals), rescheduled one period
  // from now; nullopt when none is due.
  std::optional<int> TakeDue();

 private:
  struct Timer {
    int period_ms;
    std::int64_t due_ms;
  };
  const Clock& clock_;
  std::map<int, Timer> timers_;
};

}  // namespace kitemail
