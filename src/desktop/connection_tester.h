// The settings window's connection test off the UI thread: the login runs on a thread of its own
// with its own stop, and its outcome comes back on the UI thread, so the window keeps drawing and
// answering while a slow or silent server is tried.
#pragma once

#include <QObject>
#include <functional>
#include <thread>

#include "app/check_outcome.h"
#include "platform/stop_source.h"
#include "settings/account_settings.h"

namespace kitemail {

class CoreMailboxChecks;

class ConnectionTester : public QObject {
  Q_OBJECT
 public:
  // The login of one account; `stop_fd` becomes readable when the test is to end at once.
  using TestFunction = std::function<CheckOutcome(const AccountSettings& account, int stop_fd)>;

  // Tests with `checks`' TestConnection, which shares nothing with a running cycle. `checks`
  // must outlive the tester.
  explicit ConnectionTester(const CoreMailboxChecks& checks, QObject* parent = nullptr);
  explicit ConnectionTester(TestFunction test, QObject* parent = nullptr);
  // Stops a running test and waits for its thread; its outcome is dropped.
  ~ConnectionTester() override;

  // Starts testing `account` and calls `done` with the outcome on this object's thread. A test
  // still running is stopped first and its outcome dropped.
  void Start(const AccountSettings& account, std::function<void(const CheckOutcome&)> done);
  // Stops a running test; its outcome is dropped.
  void Cancel();
  bool running() const { return running_; }

 private:
  void Join();

  TestFunction test_;
  StopSource stop_;
  std::thread worker_;
  bool running_ = false;
  // Tells a delivered outcome from one of a test that was cancelled or replaced meanwhile.
  unsigned generation_ = 0;
};

}  // namespace kitemail
