#include "desktop/connection_tester.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "app/core_mailbox_checks.h"

namespace kitemail {

ConnectionTester::ConnectionTester(const CoreMailboxChecks& checks, QObject* parent)
    : ConnectionTester([&checks](const AccountSettings& account,
                                 int stop_fd) { return checks.TestConnection(account, stop_fd); },
                       parent) {}

ConnectionTester::ConnectionTester(TestFunction test, QObject* parent)
    : QObject(parent), test_(std::move(test)) {}

ConnectionTester::~ConnectionTester() {
  Cancel();
  Join();
}

void ConnectionTester::Join() {
  if (worker_.joinable()) worker_.join();
}

void ConnectionTester::Cancel() {
  ++generation_;
  running_ = false;
  stop_.Request();
}

void ConnectionTester::Start(const AccountSettings& account,
                             std::function<void(const CheckOutcome&)> done) {
  Cancel();
  // The stop ends every network wait of the previous test, so this join is short.
  Join();
  stop_.Reset();
  running_ = true;
  const unsigned generation = ++generation_;
  QPointer<ConnectionTester> self(this);
  worker_ = std::thread([this, self, account, generation, done = std::move(done)]() mutable {
    CheckOutcome outcome = test_(account, stop_.fd());
    // The queued call is dropped if the tester is gone by then (its destructor joins this thread
    // first, so `this` is still valid here).
    QMetaObject::invokeMethod(
        this,
        [self, generation, outcome = std::move(outcome), done = std::move(done)] {
          if (!self || self->generation_ != generation) return;
          self->running_ = false;
          done(outcome);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace kitemail
