/*
 * Tests RunCycleChecks and ThreadedCycleRunner, which run a CycleSnapshot's checks side by side
 * and give one CheckOutcome per account. The threaded runner hands its completion back as a posted
 * task, which the tests queue in an OwnerQueue and run with RunPending. SlowChecks logs starts and
 * ends, throws for one user and fails for another. With it the tests compare against a one-by-one
 * run and show that shared mailbox memory is serialised. They also show that a failure stays with
 * its account and that a stop interrupts a wait on a silent server.
 */
#include "app/cycle_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/core_mailbox_checks.h"
#include "app/mail_checker.h"
#include "app/owner_queue.h"
#include "app/threaded_cycle_runner.h"
#include "app/timer_table.h"
#include "stub/fake_ports.h"
#include "stub/loopback_listener.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

using namespace std::chrono_literals;

// Takes 150 ms per check and records when each check ran.
class SlowChecks : public MailboxChecks {
 public:
  std::mutex mutex;
  std::vector<std::string> events;  // "start same#0", "end same#0", ...

  CheckOutcome Check(int number, const AccountSettings& a) override {
    {
      std::lock_guard lock(mutex);
      events.push_back("start " + a.User + "#" + std::to_string(number));
    }
    // Throws before sleeping, so no end event is ever logged for this user.
    if (a.User == "throws") throw std::length_error("vector::reserve");
    std::this_thread::sleep_for(150ms);
    std::lock_guard lock(mutex);
    events.push_back("end " + a.User + "#" + std::to_string(number));
    if (a.User == "failing") return CheckOutcome::Failed("login refused");
    // The outcome depends only on the number, so both runners see identical results.
    return CheckOutcome::Ran(number + 1, number % 2);
  }

  // A missing event gives events.size(), which sorts after every logged one.
  std::ptrdiff_t At(const std::string& event) {
    return std::find(events.begin(), events.end(), event) - events.begin();
  }
};

AccountSettings Account(std::string user, std::string server = "pop.example.jp") {
  AccountSettings a;
  a.User = std::move(user);
  a.Server = std::move(server);
  a.Passwd = "p";
  a.Audio = "ring.wav";
  return a;
}

CycleSnapshot Snapshot(std::vector<AccountSettings> accounts) {
  CycleSnapshot snapshot;
  snapshot.settings.accounts = std::move(accounts);
  return snapshot;
}

TEST(CycleChecks, SameCycleOutcomeAsSequentialInAFractionOfTheTime) {
  const std::vector<AccountSettings> accounts = {Account("a"), Account("failing"), Account("c"),
                                                 Account("d"), Account("e"),       Account("f")};
  struct Run {
    std::vector<int> stati, rings;
    std::string board;
  };
  auto run = [&](bool side_by_side) {
    test::ManualClock clock;
    TimerTable timers(clock);
    SlowChecks slow;
    test::InlineCycleRunner one_by_one(slow);
    OwnerQueue queue;
    // The threaded runner posts its completion to queue, and nothing is applied until RunPending
    // runs it on this thread.
    ThreadedCycleRunner threaded(
        slow, [&queue](std::function<void()> task) { queue.Post(std::move(task)); });
    test::FakeRinger ringer;
    test::FakeTray tray;
    MailChecker checker(timers, side_by_side ? static_cast<CycleRunner&>(threaded) : one_by_one,
                        ringer, tray);
    checker.settings().accounts = accounts;
    checker.RunCheckCycle();
    // Keeps running posted tasks until the checker sees the cycle's end.
    while (checker.cycle_running()) {
      std::this_thread::sleep_for(5ms);
      queue.RunPending();
    }
    return Run{{checker.mail_stati().begin(), checker.mail_stati().end()},
               ringer.started,
               checker.board_text()};
  };
  const Run sequential = run(false);
  // Only the threaded run is timed; its six 150 ms checks must finish within 600 ms.
  const auto start = std::chrono::steady_clock::now();
  const Run concurrent = run(true);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(sequential.stati, (std::vector<int>{1, -1, 1, 1, 1, 1}));
  EXPECT_EQ(concurrent.stati, sequential.stati);
  EXPECT_EQ(concurrent.rings, sequential.rings);
  EXPECT_EQ(concurrent.board, sequential.board);
  EXPECT_LT(elapsed, 4 * 150ms) << "six mailboxes side by side";
}

TEST(CycleChecks, AccountsSharingAMailboxMemoryRunInOrder) {
  SlowChecks slow;
  RunCycleChecks(slow, Snapshot({Account("same"), Account("other"), Account("same")}));
  EXPECT_LT(slow.At("end same#0"), slow.At("start same#2"))
      << "the second check of one mailbox starts after the first ended";
  EXPECT_LT(slow.At("start other#1"), slow.At("end same#0")) << "another mailbox runs meanwhile";

  SlowChecks shared;
  AccountSettings web = Account("taro@example.com", "host/svcs");
  web.ServType = kServTypeHttpMail;
  RunCycleChecks(shared, Snapshot({Account("taro", "example.com"), web}));
  EXPECT_EQ(shared.events,
            (std::vector<std::string>{"start taro#0", "end taro#0", "start taro@example.com#1",
                                      "end taro@example.com#1"}))
      << "both keep their memory under \"taro@example.com\"";
}

TEST(CycleChecks, WhateverFailsInsideOneCheckEndsThatAccountAlone) {
  SlowChecks slow;
  AccountSettings no_password = Account("nopass");
  no_password.Passwd.clear();
  const std::vector<CheckOutcome> outcomes =
      RunCycleChecks(slow, Snapshot({Account("a"), Account("throws"), no_password, Account("d")}));
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].ran());
  EXPECT_EQ(outcomes[1].state, CheckOutcome::State::kFailed);
  // The thrown exception becomes a kFailed outcome whose reason mentions an internal error, while
  // accounts 0 and 3 still run.
  EXPECT_NE(outcomes[1].reason.find("internal error"), std::string::npos) << outcomes[1].reason;
  EXPECT_EQ(outcomes[2].reason, "not checked");
  EXPECT_TRUE(outcomes[3].ran());
}

// A server that accepts the connection and never says a word: the check waits for its greeting
// with a 60 s limit, and a stop must end that wait at once.
TEST(CycleChecks, AStopEndsAWaitOnASilentServerWithinASecond) {
  test::LoopbackListener silent;
  SystemClock clock;
  CoreMailboxChecks checks(clock);
  OwnerQueue queue;
  ThreadedCycleRunner runner(checks,
                             [&queue](std::function<void()> task) { queue.Post(std::move(task)); });
  AccountSettings a = Account("taro", "127.0.0.1");
  a.Port = silent.port();
  std::vector<CheckOutcome> outcomes;
  bool done = false;
  // Two identical accounts share a memory key, so the second waits behind the first.
  runner.StartCycle(Snapshot({a, a}), [&](std::vector<CheckOutcome> o) {
    outcomes = std::move(o);
    done = true;
  });
  std::this_thread::sleep_for(300ms);  // the check is waiting for the greeting by now
  const auto start = std::chrono::steady_clock::now();
  // Called from this thread; the outcomes still arrive only through the queue.
  runner.StopCycle();
  // The wait is capped at 5 s, so a stop that never lands cannot hang the test.
  while (!done && std::chrono::steady_clock::now() - start < 5s) {
    std::this_thread::sleep_for(2ms);
    queue.RunPending();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(done);
  EXPECT_LT(elapsed, 1s);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].state, CheckOutcome::State::kStopped) << outcomes[0].reason;
  EXPECT_EQ(outcomes[1].state, CheckOutcome::State::kStopped) << "the waiting one never starts";
}

}  // namespace
}  // namespace kitemail
