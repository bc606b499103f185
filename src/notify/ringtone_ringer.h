// The accounts' ringtones, the preview of the settings window and the master-volume fade-in.
// Everything runs on the owner's thread: the owner starts ringtones and previews, and hands the
// ringer every tick of its timers (stop checks 3 + n, preview 21, fade 40) through OnTimer.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/presentation_ports.h"
#include "app/scheduler.h"
#include "notify/audio_player.h"
#include "notify/master_volume.h"
#include "settings/account_settings.h"

namespace kitemail {

// The settings window's side of the preview: the play range it holds now, and the position
// display.
class PreviewHost {
 public:
  struct Range {
    float PlayTo = 0;
    float AudioLen = 0;
  };
  virtual ~PreviewHost() = default;
  // The editing copy's PlayTo and AudioLen.
  virtual Range PreviewRange() = 0;
  // Shows `text`, the position in seconds as "%5.1f".
  virtual void ShowPreviewPosition(const std::string& text) = 0;
};

// The position display's text for `seconds`: one decimal, right-aligned in five characters.
std::string FormatPreviewPosition(float seconds);

class RingtoneRinger final : public Ringer {
 public:
  static constexpr int kStopCheckPeriodMs = 100;
  static constexpr int kPreviewPeriodMs = 100;
  static constexpr int kFadePeriodMs = 250;

  // `make_player` makes the eight account players and the preview player. `scheduler` and
  // `volume` must outlive the ringer.
  RingtoneRinger(const AudioPlayerFactory& make_player, Scheduler& scheduler, MasterVolume& volume);
  // Sets back the volume of a fade that is still running.
  ~RingtoneRinger() override;
  RingtoneRinger(const RingtoneRinger&) = delete;
  RingtoneRinger& operator=(const RingtoneRinger&) = delete;

  // Plays account `account`'s ringtone from PlayFrom; its stop check ends it at PlayTo or at
  // AudioLen. With Feedin the master volume drops to 0 and climbs back to where it was.
  // Returns 0 when it plays or AudioON is off, -1 for an account number out of range or a file
  // that cannot be opened.
  int StartRingtone(int account, const AccountSettings& settings) override;
  // Stops and closes every account's player and its stop check. The preview and a running
  // fade go on.
  void StopAll() override;
  bool IsPlaying(int account) const;

  // The preview of the settings window: plays `path` from `play_from` seconds until the host's
  // PlayTo or AudioLen is passed. Returns false, changing nothing more, when the file cannot be
  // opened (a running preview has been stopped by then).
  bool StartPreview(const std::string& path, float play_from);
  void StopPreview();
  bool IsPreviewing() const { return preview_open_; }
  // Stays with the ringer's owner; nullptr switches the preview's position display off.
  void set_preview_host(PreviewHost* host) { preview_host_ = host; }
  // The length in seconds of the file at `path`, measured in the preview player (a running
  // preview stops); nullopt when it cannot be opened.
  std::optional<float> MeasureLength(const std::string& path);

  // Serves one tick of timer `id`. Returns false for a timer that is not the ringer's.
  bool OnTimer(int id);

  // Ends a running fade and sets the volume saved before it back: for quitting, SIGTERM and the
  // end of the session, so the user's volume is never left low. Does nothing without a fade.
  void RestoreVolume();
  bool IsFading() const { return fading_; }

 private:
  struct AccountPlayer {
    std::unique_ptr<AudioPlayer> player;
    bool open = false;
    float play_to = 0;
    float audio_len = 0;
  };

  void BeginFade();
  void FadeStep();
  // Ends the fade: the timer stops and the saved volume is set (tried) once more.
  void EndFadeAtSavedVolume();
  void CloseAccountPlayer(int account);
  void StopCheck(int account);
  void PreviewStep();
  void ClosePreview();

  Scheduler& scheduler_;
  MasterVolume& volume_;
  std::array<AccountPlayer, kMaxAccounts> accounts_;
  std::unique_ptr<AudioPlayer> preview_;
  bool preview_open_ = false;
  PreviewHost* preview_host_ = nullptr;
  bool fading_ = false;
  int saved_volume_ = 0;  // the volume before the running fade began: its target
  int fade_step_ = 0;     // the volume the fade has reached
};

}  // namespace kitemail
