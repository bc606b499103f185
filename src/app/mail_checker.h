// The run-time state of the checker and the decisions it makes: the check cycle over all
// accounts, the mail statuses, which ringtones start, the board text, the tray animation, the
// board on hover and the dispatch of every timer. It knows no window: the front ends give it
// their ports and call it on their events and timer ticks.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "app/mailbox_checks.h"
#include "app/presentation_ports.h"
#include "app/timer_table.h"
#include "app/tray_animation.h"
#include "notify/board_list.h"
#include "platform/clock.h"
#include "settings/account_settings.h"

namespace kitemail {

// Mail status of an account: 1 mail waiting, 0 none or acknowledged, -1 error.
constexpr int kStatusMail = 1;
constexpr int kStatusNone = 0;
constexpr int kStatusError = -1;

// What the last cycle's check of one account reported.
struct CheckResult {
  int result = -1;  // 0 ran, -1 failed or not checked
  int count = 0;
  int fresh = 0;
};

class MailChecker {
 public:
  MailChecker(const Clock& clock, MailboxChecks& checks, Ringer& ringer, Tray& tray);

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  std::vector<BoardListItem>& board_list() { return board_list_; }
  // The board that `Notify` chose, or nullptr for none.
  void ChooseBoard(Board* board) { board_ = board; }
  TimerTable& timers() { return timers_; }

  // The first cycle, then the check timer (Interval minutes) and the tray animation.
  void StartUp();
  // One cycle over all accounts in order; see the .cpp for the rules.
  void RunCheckCycle();
  void BuildBoardText();

  // Serves one tick of timer `id`.
  void OnTimer(int id);
  // Serves every timer that is due now.
  void RunDueTimers();

  // Tray events.
  void OnTrayMouseMove(ScreenPoint cursor);
  void AcknowledgeMail();      // the user has seen the mail: every status to 0
  void ClearExclusiveOwner();  // a click on the tray silences every ringtone
  void OnRingtoneEnded(int account);

  // The settings window: while it is open, check timer ticks do nothing.
  void OpenSettings();
  void ApplySettings();
  void CancelSettings();
  bool settings_open() const { return settings_open_; }

  // One status per configured account, by account number.
  std::span<const int> mail_stati() const;
  int exclusive_owner() const { return exclusive_owner_; }
  // By account number, from the last cycle.
  const CheckResult& last_result(int account) const { return last_results_.at(account); }
  const std::string& board_text() const { return board_text_; }

 private:
  void Ring(int account);
  void AnimateTray();
  void ShowBoardOnHover();
  void RestartCheckTimer();

  MailboxChecks& checks_;
  Ringer& ringer_;
  Tray& tray_;
  Board* board_ = nullptr;

  Settings settings_;
  std::vector<BoardListItem> board_list_ = BuiltInBoardList();
  std::array<int, 16> mail_stati_{};  // m_iMailStati, by account number
  std::array<CheckResult, kMaxAccounts> last_results_{};
  int exclusive_owner_ = 0;  // account number + 1 of the exclusive ringtone, 0 none
  std::string board_text_;
  TrayAnimation tray_animation_;
  TimerTable timers_;
  ScreenPoint hover_position_;
  bool settings_open_ = false;
};

}  // namespace kitemail
