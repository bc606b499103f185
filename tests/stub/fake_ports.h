// Recording doubles for the ports of the check-cycle engine.
#pragma once

#include <map>
#include <string>
#include <vector>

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

  int CheckPop3Mailbox(int, const AccountSettings& a, int& count, int& fresh) override {
    return Answer("pop3:", a, count, fresh);
  }
  int CheckHttpMailMailbox(int, const AccountSettings& a, int& count, int& fresh) override {
    return Answer("http:", a, count, fresh);
  }

 private:
  int Answer(const std::string& kind, const AccountSettings& a, int& count, int& fresh) {
    calls.push_back(kind + a.User);
    const CheckReply reply = replies[a.User];
    count = reply.count;
    fresh = reply.fresh;
    return reply.result;
  }
};

class FakeRinger : public Ringer {
 public:
  std::map<int, int> results;  // what StartRingtone returns per account (default 0)
  std::vector<int> started;
  std::vector<int> stop_checks;
  int preview_steps = 0;
  int fade_steps = 0;

  int StartRingtone(int account) override {
    started.push_back(account);
    return results[account];
  }
  void RingtoneStopCheck(int account) override { stop_checks.push_back(account); }
  void PreviewStep() override { ++preview_steps; }
  void FadeStep() override { ++fade_steps; }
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
  std::vector<bool> callback_changes;
  ScreenPoint cursor;
  bool wait_cursor = false;

  void SetCallbackEnabled(bool enabled) override { callback_changes.push_back(enabled); }
  void ShowThemeIcon(int index) override { icons.push_back(index); }
  ScreenPoint CursorPosition() const override { return cursor; }
  void SetWaitCursor(bool on) override { wait_cursor = on; }
};

}  // namespace kitemail::test
