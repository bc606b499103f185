// The engine's and the ringer's timers on QTimer: each tick calls the handler with the timer's
// id on the UI thread, like the window timers the engine was written for.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "app/scheduler.h"

namespace kitemail {

class QtScheduler : public QObject, public Scheduler {
  Q_OBJECT
 public:
  explicit QtScheduler(std::function<void(int id)> on_tick, QObject* parent = nullptr);

  void StartTimer(int id, int period_ms) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override;

 private:
  std::function<void(int)> on_tick_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace kitemail
