// SIGINT and SIGTERM as a Qt event: the signals are taken through a descriptor that the event
// loop watches, so quitting runs on the UI thread like any other command. BlockStopSignals()
// must have been called before any thread was started.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace kitemail {

class StopSignalNotifier : public QObject {
  Q_OBJECT
 public:
  explicit StopSignalNotifier(std::function<void()> on_stop, QObject* parent = nullptr);
  ~StopSignalNotifier() override;

  // False when the descriptor could not be opened; the signals then stay blocked and unheard.
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_stop_;
};

}  // namespace kitemail
