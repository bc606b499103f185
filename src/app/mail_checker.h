// The run-time state of the checker and the decisions it makes: the check cycle over all
// accounts, the mail statuses, which ringtones start, the board text, the tray animation and the
// board on hover. It knows no window: the front ends give it their ports and call it on their
// events and timer ticks.
//
// Single-threaded: every call, and every port call it makes, happens on the owner's thread. A
// cycle runs in three steps: BeginCycle copies what it reads (accounts, options, word lists),
// the CycleRunner runs the checks elsewhere, and FinishCycle applies the outcomes here, in
// account order, exactly as a sequential cycle would.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/check_outcome.h"
#include "app/cycle_runner.h"
#include "app/cycle_snapshot.h"
#include "app/presentation_ports.h"
#include "app/scheduler.h"
#include "app/tray_animation.h"
#include "notify/board_list.h"
#include "settings/account_settings.h"
#include "settings/word_lists.h"

namespace kitemail {

// Mail status of an account: 1 mail waiting, 0 none or acknowledged, -1 error.
constexpr int kStatusMail = 1;
constexpr int kStatusNone = 0;
constexpr int kStatusError = -1;

class MailChecker {
 public:
  MailChecker(Scheduler& scheduler, CycleRunner& runner, Ringer& ringer, Tray& tray);

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  WordLists& word_lists() { return word_lists_; }
  std::vector<BoardListItem>& board_list() { return board_list_; }
  // The board that `Notify` chose, or nullptr for none.
  void ChooseBoard(Board* board) { board_ = board; }
  // The board list position the board text is made for: `Notify`, except that with no accounts
  // at all the first built-in board invites the user to set one up even when `Notify` is 0.
  int BoardPosition() const;

  // The first cycle; the check timer starts when it ends.
  void StartUp();
  // Starts a cycle unless one is running; false when one was.
  bool RunCheckCycle();
  // Asks a running cycle to stop at once (quitting).
  void StopCheckCycle();
  bool cycle_running() const { return cycle_running_; }
  // Called after every cycle has been applied, stopped ones included.
  void set_cycle_finished_handler(std::function<void()> handler) {
    cycle_finished_ = std::move(handler);
  }
  void BuildBoardText();

  // One tick of timer `id` (check, tray animation, hover); other ids are not the engine's.
  void OnTimer(int id);

  // Tray events.
  void OnTrayClick();        // silences every ringtone
  void OnTrayDoubleClick();  // the user goes to read the mail: every status to 0
  void OnTrayMouseMove(ScreenPoint cursor);
  // The ringer reports that account `account`'s ringtone ended by itself.
  void OnRingtoneEnded(int account);

  // The settings window: while it is open, check timer ticks do nothing.
  void OpenSettings();
  void ApplySettings();
  void CancelSettings();
  bool settings_open() const { return settings_open_; }

  // One status per configured account, by account number.
  std::span<const int> mail_stati() const;
  int exclusive_owner() const { return exclusive_owner_; }
  // By account number, from the last cycle that ran to its end.
  const CheckOutcome& last_outcome(int account) const { return last_outcomes_.at(account); }
  const std::string& board_text() const { return board_text_; }

 private:
  void FinishCycle(const std::vector<AccountSettings>& accounts,
                   std::vector<CheckOutcome> outcomes);
  void Ring(const std::vector<AccountSettings>& accounts, int account);
  void AnimateTray();
  void UpdateTrayAnimation();
  void ShowBoardOnHover();
  void RestartCheckTimer();

  Scheduler& scheduler_;
  CycleRunner& runner_;
  Ringer& ringer_;
  Tray& tray_;
  Board* board_ = nullptr;

  Settings settings_;
  WordLists word_lists_;
  std::vector<BoardListItem> board_list_ = BuiltInBoardList();
  std::array<int, kMaxAccounts> mail_stati_{};
  std::array<CheckOutcome, kMaxAccounts> last_outcomes_{};
  int exclusive_owner_ = 0;  // account number + 1 of the exclusive ringtone, 0 none
  std::string board_text_;
  TrayAnimation tray_animation_;
  ScreenPoint hover_position_;
  bool settings_open_ = false;
  bool cycle_running_ = false;
  std::function<void()> cycle_finished_;
};

}  // namespace kitemail
