#include "notify/ringtone_ringer.h"

#include <cstdio>

#include "app/timer_ids.h"

namespace kitemail {

namespace {

// Seconds in the player's milliseconds, cut to a whole millisecond; never before the start.
std::int64_t SecondsToMs(float seconds) {
  return seconds > 0 ? static_cast<std::int64_t>(static_cast<double>(seconds) * 1000.0) : 0;
}

// The position in seconds. Milliseconds are divided rather than multiplied by 0.001 so that a
// check at exactly 5000 ms counts as "at second 5".
double PositionSeconds(const AudioPlayer& player) {
  return static_cast<double>(player.GetPosition()) / 1000.0;
}

}  // namespace

std::string FormatPreviewPosition(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%5.1f", static_cast<double>(seconds));
  return text;
}

RingtoneRinger::RingtoneRinger(const AudioPlayerFactory& make_player, Scheduler& scheduler,
                               MasterVolume& volume)
    : scheduler_(scheduler), volume_(volume) {
  for (AccountPlayer& account : accounts_) account.player = make_player();
  preview_ = make_player();
}

RingtoneRinger::~RingtoneRinger() {
  if (fading_) volume_.SetVolumePercent(saved_volume_);
}

int RingtoneRinger::StartRingtone(int account, const AccountSettings& settings) {
  if (account < 0 || account >= kMaxAccounts) return -1;
  if (settings.AudioON != 1) return 0;
  if (settings.Feedin) BeginFade();

  CloseAccountPlayer(account);
  scheduler_.StopTimer(kRingtoneStopTimerBase + account);
  // The account's earlier ringtone ends here, and with it the exclusive mark it held.
  NotifyEnded(account);

  AccountPlayer& slot = accounts_[static_cast<std::size_t>(account)];
  if (slot.player->Open(settings.Audio) != 0) return -1;  // a fade already begun goes on
  slot.open = true;
  slot.play_to = settings.PlayTo;
  slot.audio_len = settings.AudioLen;
  slot.player->Seek(SecondsToMs(settings.PlayFrom));
  slot.player->Play();
  scheduler_.StartTimer(kRingtoneStopTimerBase + account, kStopCheckPeriodMs);
  return 0;
}

void RingtoneRinger::StopAll() {
  for (int n = 0; n < kMaxAccounts; ++n) {
    AccountPlayer& slot = accounts_[static_cast<std::size_t>(n)];
    if (slot.open) slot.player->Stop();
    CloseAccountPlayer(n);
    scheduler_.StopTimer(kRingtoneStopTimerBase + n);
  }
}

bool RingtoneRinger::IsPlaying(int account) const {
  return account >= 0 && account < kMaxAccounts &&
         accounts_[static_cast<std::size_t>(account)].open;
}

void RingtoneRinger::CloseAccountPlayer(int account) {
  AccountPlayer& slot = accounts_[static_cast<std::size_t>(account)];
  slot.player->Close();
  slot.open = false;
}

void RingtoneRinger::StopCheck(int account) {
  AccountPlayer& slot = accounts_[static_cast<std::size_t>(account)];
  if (!slot.open) {
    scheduler_.StopTimer(kRingtoneStopTimerBase + account);
    return;
  }
  const double t = PositionSeconds(*slot.player);
  if (t < slot.play_to && t < slot.audio_len) return;
  slot.player->Stop();
  CloseAccountPlayer(account);
  scheduler_.StopTimer(kRingtoneStopTimerBase + account);
  NotifyEnded(account);
}

// A fade starting while another runs starts again from 0, towards the volume saved before the
// first: the running fade's own level is not the user's volume.
void RingtoneRinger::BeginFade() {
  if (!fading_) {
    int current = 0;
    // Without a readable volume there is nothing to return to: no fade, the ringtone plays at
    // the current volume.
    if (!volume_.GetVolumePercent(current)) return;
    saved_volume_ = current;
  }
  fading_ = true;
  fade_step_ = 0;
  scheduler_.StartTimer(kFadeTimer, kFadePeriodMs);
  if (!volume_.SetVolumePercent(0)) EndFadeAtSavedVolume();
}

void RingtoneRinger::FadeStep() {
  if (!fading_) {
    scheduler_.StopTimer(kFadeTimer);
    return;
  }
  ++fade_step_;
  if (fade_step_ > saved_volume_) {
    fade_step_ = saved_volume_;
    fading_ = false;
    scheduler_.StopTimer(kFadeTimer);
  }
  // A mixer that went away mid-fade ends the fade; the saved volume is tried once more so that
  // a mixer that comes straight back is not left low.
  if (!volume_.SetVolumePercent(fade_step_)) EndFadeAtSavedVolume();
}

void RingtoneRinger::EndFadeAtSavedVolume() {
  fading_ = false;
  scheduler_.StopTimer(kFadeTimer);
  volume_.SetVolumePercent(saved_volume_);
}

void RingtoneRinger::RestoreVolume() {
  if (fading_) EndFadeAtSavedVolume();
}

bool RingtoneRinger::StartPreview(const std::string& path, float play_from) {
  ClosePreview();
  if (preview_->Open(path) != 0) return false;
  preview_open_ = true;
  preview_->Seek(SecondsToMs(play_from));
  preview_->Play();
  scheduler_.StartTimer(kPreviewTimer, kPreviewPeriodMs);
  return true;
}

void RingtoneRinger::StopPreview() {
  if (preview_open_) preview_->Stop();
  ClosePreview();
}

void RingtoneRinger::ClosePreview() {
  preview_->Close();
  preview_open_ = false;
  scheduler_.StopTimer(kPreviewTimer);
}

void RingtoneRinger::PreviewStep() {
  if (!preview_open_) {
    scheduler_.StopTimer(kPreviewTimer);
    return;
  }
  const auto t = static_cast<float>(PositionSeconds(*preview_));
  // Without a settings window to ask, the preview plays to the end of the file.
  const auto length = static_cast<float>(static_cast<double>(preview_->GetLength()) / 1000.0);
  const PreviewHost::Range range =
      preview_host_ ? preview_host_->PreviewRange() : PreviewHost::Range{length, length};
  // Strictly past the end, unlike the stop checks: the preview plays its last moment.
  if (t > range.PlayTo || t > range.AudioLen) StopPreview();
  if (preview_host_) preview_host_->ShowPreviewPosition(FormatPreviewPosition(t));
}

std::optional<float> RingtoneRinger::MeasureLength(const std::string& path) {
  ClosePreview();
  if (preview_->Open(path) != 0) return std::nullopt;
  const auto seconds = static_cast<float>(static_cast<double>(preview_->GetLength()) / 1000.0);
  preview_->Close();
  return seconds;
}

bool RingtoneRinger::OnTimer(int id) {
  if (id >= kRingtoneStopTimerBase && id < kRingtoneStopTimerBase + kMaxAccounts) {
    StopCheck(id - kRingtoneStopTimerBase);
  } else if (id == kPreviewTimer) {
    PreviewStep();
  } else if (id == kFadeTimer) {
    FadeStep();
  } else {
    return false;
  }
  return true;
}

}  // namespace kitemail
