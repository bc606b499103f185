#include "app/mail_checker.h"

#include <algorithm>

#include "app/board_text.h"
#include "app/timer_ids.h"
#include "notify/ringtone_file.h"

namespace kitemail {
namespace {

constexpr unsigned kBoardShowMs = 500;
constexpr unsigned kBoardStayMs = 3000;
constexpr unsigned kBoardHideMs = 500;

}  // namespace

MailChecker::MailChecker(const Clock& clock, MailboxChecks& checks, Ringer& ringer, Tray& tray)
    : checks_(checks), ringer_(ringer), tray_(tray), timers_(clock) {}

std::span<const int> MailChecker::mail_stati() const {
  const std::size_t count = std::min(settings_.accounts.size(), mail_stati_.size());
  return std::span<const int>(mail_stati_.data(), count);
}

void MailChecker::StartUp() {
  RunCheckCycle();
  RestartCheckTimer();
  timers_.Start(kTrayAnimationTimer, kTrayAnimationPeriodMs);
}

void MailChecker::RestartCheckTimer() {
  timers_.Start(kCheckTimer, settings_.options.Interval * 60000);
}

// Accounts are checked in order; a failing account does not stop the cycle. Fresh mail, or
// waiting mail on an account that rings at every cycle (ReplayAudio 0), rings at once. Waiting
// mail that is not fresh on an account that rings only once keeps the status it had, so mail
// the user acknowledged stays quiet until fresh mail comes.
void MailChecker::RunCheckCycle() {
  tray_.SetWaitCursor(true);
  tray_.SetCallbackEnabled(false);

  checks_.BeginCycle(settings_.accounts);
  bool fresh_arrived = false;
  const std::size_t count = std::min<std::size_t>(settings_.accounts.size(), kMaxAccounts);
  for (std::size_t i = 0; i < count; ++i) {
    const AccountSettings& account = settings_.accounts[i];
    int& status = mail_stati_[i];
    last_results_[i] = CheckResult{};
    if (account.Passwd.empty() || account.Server.empty()) {
      status = kStatusError;
      continue;
    }
    int messages = 0;
    int fresh = 0;
    int result;
    const int number = static_cast<int>(i);
    if (account.IsPop3Kind()) {
      result = checks_.CheckPop3Mailbox(number, account, messages, fresh);
    } else if (account.ServType == kServTypeHttpMail) {
      result = checks_.CheckHttpMailMailbox(number, account, messages, fresh);
    } else {
      status = kStatusNone;
      continue;
    }

    last_results_[i] = {result, messages, fresh};
    if (result != 0) {
      status = kStatusError;
    } else if (messages <= 0) {
      status = kStatusNone;
    } else if (fresh != 0) {
      status = kStatusMail;
      Ring(static_cast<int>(i));
      fresh_arrived = true;
    } else if (account.ReplayAudio == 0) {
      status = kStatusMail;
      Ring(static_cast<int>(i));
    }
  }

  BuildBoardText();
  if (fresh_arrived && settings_.options.AutoBoard == 1 && board_ != nullptr &&
      board_->GetState() == Board::kHidden) {
    board_->ShowBoard(board_text_, 0, kBoardShowMs, kBoardStayMs, kBoardHideMs);
  }

  tray_.SetCallbackEnabled(true);
  tray_.SetWaitCursor(false);
}

// A MIDI ringtone, or any ringtone when NoDuplic is on, is exclusive: only one plays until it
// ends or the user clicks the tray. The owner is taken even when the account's ringtone is off
// (its start succeeds without playing), as the user chose "never two at once".
void MailChecker::Ring(int account) {
  const AccountSettings& settings = settings_.accounts[static_cast<std::size_t>(account)];
  if (!IsMidiFile(settings.Audio) && settings_.options.NoDuplic == 0) {
    ringer_.StartRingtone(account);
    return;
  }
  if (exclusive_owner_ != 0) return;
  if (ringer_.StartRingtone(account) == 0) exclusive_owner_ = account + 1;
}

void MailChecker::BuildBoardText() {
  board_text_ = kitemail::BuildBoardText(settings_.accounts, mail_stati(),
                                         SchemeLetterAt(board_list_, settings_.options.Notify),
                                         settings_.options.Notify);
}

void MailChecker::OnTimer(int id) {
  if (id == kCheckTimer) {
    if (settings_open_) return;
    timers_.Stop(kCheckTimer);
    RunCheckCycle();
    RestartCheckTimer();
  } else if (id == kTrayAnimationTimer) {
    AnimateTray();
  } else if (id >= kRingtoneStopTimerBase && id < kRingtoneStopTimerBase + kMaxAccounts) {
    ringer_.RingtoneStopCheck(id - kRingtoneStopTimerBase);
  } else if (id == kPreviewTimer) {
    ringer_.PreviewStep();
  } else if (id == kHoverTimer) {
    timers_.Stop(kHoverTimer);
    ShowBoardOnHover();
  } else if (id == kFadeTimer) {
    ringer_.FadeStep();
  }
}

void MailChecker::RunDueTimers() {
  while (const auto id = timers_.TakeDue()) OnTimer(*id);
}

void MailChecker::AnimateTray() {
  if (const auto icon = tray_animation_.Tick(mail_stati())) tray_.ShowThemeIcon(*icon);
}

void MailChecker::OnTrayMouseMove(ScreenPoint cursor) {
  if (board_ == nullptr || board_->GetState() != Board::kHidden || settings_open_) return;
  if (cursor == hover_position_) return;
  timers_.Start(kHoverTimer, kHoverDelayMs);
  hover_position_ = cursor;
}

// The board comes up only if the pointer has rested on the icon for the whole delay.
void MailChecker::ShowBoardOnHover() {
  if (board_ == nullptr || tray_.CursorPosition() != hover_position_) return;
  board_->ShowBoard(board_text_, settings_.options.TopMost, kBoardShowMs, kBoardStayMs,
                    kBoardHideMs);
}

void MailChecker::AcknowledgeMail() {
  std::fill(mail_stati_.begin(), mail_stati_.begin() + mail_stati().size(), kStatusNone);
}

void MailChecker::ClearExclusiveOwner() {
  exclusive_owner_ = 0;
}

void MailChecker::OnRingtoneEnded(int account) {
  if (exclusive_owner_ == account + 1) exclusive_owner_ = 0;
}

void MailChecker::OpenSettings() {
  settings_open_ = true;
  if (board_ != nullptr) board_->HideBoard();
}

void MailChecker::ApplySettings() {
  RestartCheckTimer();
  tray_.ShowThemeIcon(kIdleIcon);
  // The idle icon now stands in the tray whatever the statuses say; let the next tick show an
  // error or mail again rather than leave the idle icon over a failing account.
  tray_animation_.ResetShownToIdle();
  BuildBoardText();
  settings_open_ = false;
}

void MailChecker::CancelSettings() {
  settings_open_ = false;
}

}  // namespace kitemail
