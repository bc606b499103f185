// Repeating timers as the engine and the ringer ask for them. The desktop program backs it with
// QTimer; the headless checker and the tests with a TimerTable on a Clock they control. Each tick
// of timer `id` comes back to the owner through its OnTimer(id).
#pragma once

namespace kitemail {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Starts or restarts timer `id`: its first tick is `period_ms` from now, then every period.
  virtual void StartTimer(int id, int period_ms) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool IsTimerRunning(int id) const = 0;
};

}  // namespace kitemail
