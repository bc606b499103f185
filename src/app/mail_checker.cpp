#include "app/mail_checker.h"

#include <algorithm>

#include "app/board_text.h"
#include "app/mailbox_checks.h"
#include "app/timer_ids.h"
#include "mail/seen_message_table.h"
#include "notify/ringtone_file.h"

namespace kitemail {
namespace {

constexpr unsigned kBoardShowMs = 500;
constexpr unsigned kBoardStayMs = 3000;
constexpr unsigned kBoardHideMs = 500;

// The outcome belongs to the account now at its position only if the account still is the same
// mailbox: the settings window may have changed the list while the cycle ran.
bool SameMailbox(const AccountSettings& a, const AccountSettings& b) {
  return a.ServType == b.ServType && MailboxMemoryKey(a) == MailboxMemoryKey(b);
}

}  // namespace

MailChecker::MailChecker(Scheduler& scheduler, CycleRunner& runner, Ringer& ringer, Tray& tray)
    : scheduler_(scheduler), runner_(runner), ringer_(ringer), tray_(tray) {
  ringer_.set_ended_handler([this](int account) { OnRingtoneEnded(account); });
}

std::span<const int> MailChecker::mail_stati() const {
  const std::size_t count = std::min(settings_.accounts.size(), mail_stati_.size());
  return std::span<const int>(mail_stati_.data(), count);
}

int MailChecker::BoardPosition() const {
  const int notify = settings_.options.Notify;
  return settings_.accounts.empty() && notify == 0 ? 1 : notify;
}

void MailChecker::StartUp() {
  RunCheckCycle();
}

void MailChecker::RestartCheckTimer() {
  scheduler_.StartTimer(kCheckTimer, settings_.options.Interval * 60000);
}

bool MailChecker::RunCheckCycle() {
  if (cycle_running_) return false;
  cycle_running_ = true;
  scheduler_.StopTimer(kCheckTimer);
  CycleSnapshot snapshot{settings_, word_lists_};
  std::vector<AccountSettings> accounts = snapshot.settings.accounts;
  runner_.StartCycle(std::move(snapshot),
                     [this, accounts = std::move(accounts)](std::vector<CheckOutcome> outcomes) {
                       FinishCycle(accounts, std::move(outcomes));
                     });
  return true;
}

void MailChecker::StopCheckCycle() {
  if (cycle_running_) runner_.StopCycle();
}

// Outcomes are applied in account order. A failing account does not stop the cycle. Fresh mail,
// or waiting mail on an account that rings at every cycle (ReplayAudio 0), rings. Waiting mail
// that is not fresh on an account that rings only once keeps the status it had, so mail the user
// acknowledged stays quiet until fresh mail comes. A stopped check changes nothing.
void MailChecker::FinishCycle(const std::vector<AccountSettings>& accounts,
                              std::vector<CheckOutcome> outcomes) {
  cycle_running_ = false;
  bool fresh_arrived = false;
  const std::size_t count =
      std::min({accounts.size(), outcomes.size(), settings_.accounts.size(), mail_stati_.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const AccountSettings& account = accounts[i];
    if (!SameMailbox(account, settings_.accounts[i])) continue;
    const CheckOutcome& outcome = outcomes[i];
    if (outcome.state == CheckOutcome::State::kStopped) continue;
    int& status = mail_stati_[i];
    last_outcomes_[i] = outcome;
    if (!IsCheckedAccount(account)) {
      status = account.Passwd.empty() || account.Server.empty() ? kStatusError : kStatusNone;
    } else if (!outcome.ran()) {
      status = kStatusError;
    } else if (outcome.count <= 0) {
      status = kStatusNone;
    } else if (outcome.fresh != 0) {
      status = kStatusMail;
      Ring(accounts, static_cast<int>(i));
      fresh_arrived = true;
    } else if (account.ReplayAudio == 0) {
      status = kStatusMail;
      Ring(accounts, static_cast<int>(i));
    }
  }

  BuildBoardText();
  if (fresh_arrived && settings_.options.AutoBoard == 1 && board_ != nullptr &&
      board_->GetState() == Board::kHidden) {
    board_->ShowBoard(board_text_, 0, kBoardShowMs, kBoardStayMs, kBoardHideMs);
  }
  UpdateTrayAnimation();
  RestartCheckTimer();
  if (cycle_finished_) cycle_finished_();
}

// A MIDI ringtone, or any ringtone when NoDuplic is on, is exclusive: only one plays until it
// ends or the user clicks the tray. The owner is taken even when the account's ringtone is off
// (its start succeeds without playing), as the user chose "never two at once".
void MailChecker::Ring(const std::vector<AccountSettings>& accounts, int account) {
  const AccountSettings& settings = accounts[static_cast<std::size_t>(account)];
  if (!IsMidiFile(settings.Audio) && settings_.options.NoDuplic == 0) {
    ringer_.StartRingtone(account, settings);
    return;
  }
  if (exclusive_owner_ != 0) return;
  if (ringer_.StartRingtone(account, settings) == 0) exclusive_owner_ = account + 1;
}

void MailChecker::BuildBoardText() {
  board_text_ = kitemail::BuildBoardText(settings_.accounts, mail_stati(),
                                         SchemeLetterAt(board_list_, BoardPosition()));
}

void MailChecker::OnTimer(int id) {
  if (id == kCheckTimer) {
    if (settings_open_) return;
    RunCheckCycle();
  } else if (id == kTrayAnimationTimer) {
    AnimateTray();
  } else if (id == kHoverTimer) {
    scheduler_.StopTimer(kHoverTimer);
    ShowBoardOnHover();
  }
}

void MailChecker::AnimateTray() {
  if (const auto icon = tray_animation_.Tick(mail_stati())) tray_.ShowThemeIcon(*icon);
  const auto stati = mail_stati();
  if (std::find(stati.begin(), stati.end(), kStatusMail) == stati.end()) {
    scheduler_.StopTimer(kTrayAnimationTimer);
  }
}

// The icon changes at once when the statuses change; the 300 ms animation runs only while mail
// waits, so an idle program does not wake up between cycles.
void MailChecker::UpdateTrayAnimation() {
  AnimateTray();
  const auto stati = mail_stati();
  if (std::find(stati.begin(), stati.end(), kStatusMail) != stati.end() &&
      !scheduler_.IsTimerRunning(kTrayAnimationTimer)) {
    scheduler_.StartTimer(kTrayAnimationTimer, kTrayAnimationPeriodMs);
  }
}

void MailChecker::OnTrayMouseMove(ScreenPoint cursor) {
  if (board_ == nullptr || board_->GetState() != Board::kHidden || settings_open_) return;
  if (cursor == hover_position_) return;
  scheduler_.StartTimer(kHoverTimer, kHoverDelayMs);
  hover_position_ = cursor;
}

// The board comes up only if the pointer has rested on the icon for the whole delay.
void MailChecker::ShowBoardOnHover() {
  if (board_ == nullptr || tray_.CursorPosition() != hover_position_) return;
  board_->ShowBoard(board_text_, settings_.options.TopMost, kBoardShowMs, kBoardStayMs,
                    kBoardHideMs);
}

void MailChecker::OnTrayClick() {
  ringer_.StopAll();
  exclusive_owner_ = 0;
}

void MailChecker::OnTrayDoubleClick() {
  std::fill(mail_stati_.begin(), mail_stati_.begin() + mail_stati().size(), kStatusNone);
  UpdateTrayAnimation();
}

void MailChecker::OnRingtoneEnded(int account) {
  if (exclusive_owner_ == account + 1) exclusive_owner_ = 0;
}

void MailChecker::OpenSettings() {
  settings_open_ = true;
  if (board_ != nullptr) board_->HideBoard();
}

void MailChecker::ApplySettings() {
  if (!cycle_running_) RestartCheckTimer();
  tray_.ShowThemeIcon(kIdleIcon);
  // The idle icon now stands in the tray whatever the statuses say; let the animation show an
  // error or mail again rather than leave the idle icon over a failing account.
  tray_animation_.ResetShownToIdle();
  BuildBoardText();
  settings_open_ = false;
  UpdateTrayAnimation();
}

void MailChecker::CancelSettings() {
  settings_open_ = false;
}

}  // namespace kitemail
