// The desktop program's ringtones: the ringer with its nine Qt Multimedia players, its own
// timers (stop checks 3 to 10, preview 21, fade 40) and the ALSA master volume.
//
// Wiring by the program:
//   DesktopRinger ringer;
//   MailChecker checker(scheduler, runner, ringer.ringer(), tray);
//   ringer.ringer().set_ended_handler([&](int n) { checker.OnRingtoneEnded(n); });
//   deps.ringer = &ringer.ringtones();             the settings window's preview and lengths
//   deps.choose_ringtone_file = RingtoneFileDialog::ChoosePath;
//   StopSignalNotifier stop([&] { ringer.RestoreVolume(); app.quit(); });
// Quitting (aboutToQuit) and the end of the session (commitDataRequest) set a fade's saved
// volume back by themselves; so does the destructor.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/qt_scheduler.h"
#include "notify/master_volume.h"
#include "notify/ringtone_ringer.h"

namespace kitemail {

// The master volume on the first of several mixers that answers. "default" is the desktop's
// output (its sound server's when the server was up as the program started); "pulse" reaches a
// PulseAudio or PipeWire server that started later, and works without the server's ALSA
// configuration. The mixer that answered last is asked first.
class FirstAnsweringVolume final : public MasterVolume {
 public:
  explicit FirstAnsweringVolume(std::vector<std::unique_ptr<MasterVolume>> mixers);
  bool GetVolumePercent(int& percent) override;
  bool SetVolumePercent(int percent) override;

 private:
  template <typename Call>
  bool FirstThatAnswers(Call call);

  std::vector<std::unique_ptr<MasterVolume>> mixers_;
  std::size_t answered_ = 0;
};

class DesktopRinger : public QObject {
  Q_OBJECT
 public:
  // The master volume on the ALSA mixers "default", then "pulse" (element "Master").
  explicit DesktopRinger(QObject* parent = nullptr);
  // The same on another volume, for tests.
  DesktopRinger(std::unique_ptr<MasterVolume> volume, QObject* parent);
  // Sets back the volume of a fade that is still running.
  ~DesktopRinger() override;

  // The engine's port.
  Ringer& ringer() { return *ringer_; }
  // All of the ringer: the settings window's preview (StartPreview, StopPreview,
  // set_preview_host with its "%5.1f" position text) and MeasureLength.
  RingtoneRinger& ringtones() { return *ringer_; }

  // The preview of `path` (code page 932) from `play_from` seconds; false when it cannot be
  // opened.
  bool StartPreview(const std::string& path, float play_from) {
    return ringer_->StartPreview(path, play_from);
  }
  void StopPreview() { ringer_->StopPreview(); }
  void set_preview_host(PreviewHost* host) { ringer_->set_preview_host(host); }

  // The length in seconds of the sound file at `path` (as the file system names it); nullopt
  // when it cannot be opened. Uses a player of its own: the preview goes on.
  static std::optional<float> FileLength(const QString& path);

  // Ends a running fade at the volume saved before it: for quitting, SIGTERM and the end of the
  // session.
  void RestoreVolume() { ringer_->RestoreVolume(); }

 private:
  std::unique_ptr<MasterVolume> volume_;
  std::unique_ptr<QtScheduler> scheduler_;
  std::unique_ptr<RingtoneRinger> ringer_;
};

}  // namespace kitemail
