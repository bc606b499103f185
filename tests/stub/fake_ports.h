// Recording doubles for the ports of the check-cycle engine.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/cycle_checks.h"
#include "app/cycle_runner.h"
#include "app/mailbox_checks.h"
#include "app/presentation_ports.h"

namespace kitemail::test {

struct CheckReply {
  int result = 0;
  int count = 0;
  int fresh = 0;
};

// Answers each check with the reply set for the account's user name (default: empty mailbox).
class FakeChecks : public MailboxChecks {
 public:
  std::map<std::string, CheckReply> replies;
  std::vector<std::string> calls;  // "pop3:user" or "http:user", in call order

  CheckOutcome Check(int, const AccountSettings& a) override {
    calls.push_back((a.IsPop3Kind() ? "pop3:" : "http:") + a.User);
    const CheckReply reply = replies[a.User];
    if (reply.result != 0) return CheckOutcome::Failed("refused");
    return CheckOutcome::Ran(reply.count, reply.fresh);
  }
};

// Runs a cycle's checks one by one in the caller's thread. With `hold` set, the outcomes wait
// until Release(), as if the checks were still talking to their servers.
class InlineCycleRunner : public CycleRunner {
 public:
  explicit InlineCycleRunner(MailboxChecks& checks) : checks_(checks) {}
  bool hold = false;
  int stops = 0;

  void StartCycle(CycleSnapshot snapshot, Done done) override {
    checks_.BeginCycle(snapshot);
    std::vector<CheckOutcome> outcomes;
    for (int i = 0; i < static_cast<int>(snapshot.settings.accounts.size()) && i < kMaxAccounts;
         ++i) {
      const AccountSettings& a = snapshot.settings.accounts[static_cast<std::size_t>(i)];
      outcomes.push_back(IsCheckedAccount(a) ? checks_.Check(i, a)
                                             : CheckOutcome::Failed("not checked"));
    }
    if (hold) {
      held_ = [done = std::move(done), outcomes = std::move(outcomes)]() mutable {
        done(std::move(outcomes));
      };
    } else {
      done(std::move(outcomes));
    }
  }
  void StopCycle() override { ++stops; }
  void Release() {
    auto held = std::move(held_);
    held_ = nullptr;
    if (held) held();
  }

 private:
  MailboxChecks& checks_;
  std::function<void()> held_;
};

class FakeRinger : public Ringer {
 public:
  std::map<int, int> results;  // what StartRingtone returns per account (default 0)
  std::vector<int> started;
  int stop_alls = 0;

  int StartRingtone(int account, const AccountSettings&) override {
    started.push_back(account);
    return results[account];
  }
  void StopAll() override { ++stop_alls; }
  void End(int account) { NotifyEnded(account); }
};

class FakeBoard : public Board {
 public:
  struct Shown {
    std::string text;
    int on_top;
    unsigned show_ms, stay_ms, hide_ms;
  };
  int state = kHidden;
  std::vector<Shown> shown;
  int hides = 0;

  int GetState() const override { return state; }
  void ShowBoard(std::string_view text, int on_top, unsigned show_ms, unsigned stay_ms,
                 unsigned hide_ms) override {
    shown.push_back({std::string(text), on_top, show_ms, stay_ms, hide_ms});
  }
  void HideBoard() override {
    ++hides;
    state = kHidden;
  }
};

class FakeTray : public Tray {
 public:
  std::vector<int> icons;  // every icon shown, in order
  ScreenPoint cursor;

  void ShowThemeIcon(int index) override { icons.push_back(index); }
  ScreenPoint CursorPosition() const override { return cursor; }
};

}  // namespace kitemail::test
