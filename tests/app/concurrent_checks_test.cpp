/*
 * Tests ConcurrentMailboxChecks, which wraps a MailboxChecks and runs checks of different
 * mailboxes side by side. Checks that share one mailbox key run one after another, with keys
 * worked out from the list passed to BeginCycle. The SlowChecks stub sleeps 150 ms per check and
 * logs start and end events under a mutex. Elapsed time then shows the parallelism, and event
 * order shows the serialising. An HTTP mail user equal to a POP3 user@server shares that key.
 */
#include "app/concurrent_mailbox_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "app/mail_checker.h"
#include "stub/fake_ports.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

using namespace std::chrono_literals;

// Takes 150 ms per check and records when each check ran.
class SlowChecks : public MailboxChecks {
 public:
  // Guards events, which checks on several threads append to.
  std::mutex mutex;
  std::vector<std::string> events;  // "start same#0", "end same#0", ...

  int CheckPop3Mailbox(int number, const AccountSettings& a, int& count, int& fresh) override {
    return Run(number, a, count, fresh);
  }
  int CheckHttpMailMailbox(int number, const AccountSettings& a, int& count, int& fresh) override {
    return Run(number, a, count, fresh);
  }

 private:
  // Results depend only on the number, so sequential and concurrent runs agree. For example,
  // number 2 reports 3 messages with none fresh, and number 3 reports 4 with fresh mail.
  int Run(int number, const AccountSettings& a, int& count, int& fresh) {
    {
      std::lock_guard lock(mutex);
      events.push_back("start " + a.User + "#" + std::to_string(number));
    }
    std::this_thread::sleep_for(150ms);
    std::lock_guard lock(mutex);
    events.push_back("end " + a.User + "#" + std::to_string(number));
    count = number + 1;
    fresh = number % 2;
    // Gives -1 for the "failing" user, which becomes that account's status.
    return a.User == "failing" ? -1 : 0;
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

TEST(ConcurrentMailboxChecks, SameCycleOutcomeAsSequentialInAFractionOfTheTime) {
  const std::vector<AccountSettings> accounts = {Account("a"), Account("failing"), Account("c"),
                                                 Account("d"), Account("e"),       Account("f")};
  // Builds a new checker for each run, records its rings and board text, checks the statuses and
  // returns the cycle's wall time.
  auto run = [&](bool concurrent, std::vector<int>& rings, std::string& board) {
    test::ManualClock clock;
    SlowChecks slow;
    ConcurrentMailboxChecks side_by_side(slow);
    test::FakeRinger ringer;
    test::FakeTray tray;
    MailChecker checker(clock, concurrent ? static_cast<MailboxChecks&>(side_by_side) : slow,
                        ringer, tray);
    checker.settings().accounts = accounts;
    const auto start = std::chrono::steady_clock::now();
    checker.RunCheckCycle();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    rings = ringer.started;
    board = checker.board_text();
    std::vector<int> stati(checker.mail_stati().begin(), checker.mail_stati().end());
    EXPECT_EQ(stati, (std::vector<int>{1, -1, 1, 1, 1, 1}));
    return elapsed;
  };
  std::vector<int> rings_sequential, rings_concurrent;
  std::string board_sequential, board_concurrent;
  const auto sequential = run(false, rings_sequential, board_sequential);
  const auto concurrent = run(true, rings_concurrent, board_concurrent);
  EXPECT_EQ(rings_concurrent, rings_sequential);
  EXPECT_EQ(board_concurrent, board_sequential);
  // Six 150 ms checks one after another take at least 900 ms.
  EXPECT_GE(sequential, 6 * 150ms);
  EXPECT_LT(concurrent, 3 * 150ms) << "six mailboxes side by side";
}

TEST(ConcurrentMailboxChecks, AccountsSharingAMailboxRunInOrder) {
  SlowChecks slow;
  ConcurrentMailboxChecks checks(slow);
  const std::vector<AccountSettings> accounts = {Account("same"), Account("other"),
                                                 Account("same")};
  // BeginCycle sees the whole list, so it knows before any check runs that accounts 0 and 2 share
  // a key.
  checks.BeginCycle(accounts);
  int count = 0, fresh = 0;
  // The assertions below need each call to return before its own check ends; otherwise "other"
  // could not start while same#0 is still running.
  for (int i = 0; i < 3; ++i) checks.CheckPop3Mailbox(i, accounts[i], count, fresh);
  const auto at = [&](const std::string& event) {
    return std::find(slow.events.begin(), slow.events.end(), event) - slow.events.begin();
  };
  EXPECT_LT(at("end same#0"), at("start same#2"))
      << "the second check of one mailbox starts after the first ended";
  EXPECT_LT(at("start other#1"), at("end same#0")) << "another mailbox runs meanwhile";
}

TEST(ConcurrentMailboxChecks, AnHttpMailUserEqualToAPop3KeySharesItsMemoryAndWaits) {
  SlowChecks slow;
  ConcurrentMailboxChecks checks(slow);
  AccountSettings web = Account("taro@example.com", "host/svcs");
  web.ServType = kServTypeHttpMail;
  const std::vector<AccountSettings> accounts = {Account("taro", "example.com"), web};
  checks.BeginCycle(accounts);
  int count = 0, fresh = 0;
  checks.CheckPop3Mailbox(0, accounts[0], count, fresh);
  checks.CheckHttpMailMailbox(1, accounts[1], count, fresh);
  EXPECT_EQ(slow.events,
            (std::vector<std::string>{"start taro#0", "end taro#0", "start taro@example.com#1",
                                      "end taro@example.com#1"}))
      << "both keep their memory under \"taro@example.com\"";
}

}  // namespace
}  // namespace kitemail
