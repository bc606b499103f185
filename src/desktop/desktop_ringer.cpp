/*
 * Builds the desktop ringer from three parts: a master volume that tries the ALSA mixers "default"
 * and then "pulse", a Qt scheduler for the ringer's timers, and a RingtoneRinger that makes a
 * fresh Qt audio player for each sound. The constructor ties quitting and the session's end to
 * RestoreVolume. The destructor removes the ringer before the scheduler whose timers it uses.
 */
#include "desktop/desktop_ringer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <utility>

#include "desktop/qt_audio_player.h"
#include "platform/alsa_master_volume.h"

namespace kitemail {

FirstAnsweringVolume::FirstAnsweringVolume(std::vector<std::unique_ptr<MasterVolume>> mixers)
    : mixers_(std::move(mixers)) {}

// Asks each mixer once, starting at the one that answered last and wrapping round, and remembers
// the one that answers. With three mixers and answered_ at 2, the order is 2, 0, 1. When none
// answers, it returns false and answered_ stays as it was; an empty list never reaches the modulo.
template <typename Call>
bool FirstAnsweringVolume::FirstThatAnswers(Call call) {
  for (std::size_t i = 0; i < mixers_.size(); ++i) {
    const std::size_t at = (answered_ + i) % mixers_.size();
    if (call(*mixers_[at])) {
      answered_ = at;
      return true;
    }
  }
  return false;
}

bool FirstAnsweringVolume::GetVolumePercent(int& percent) {
  return FirstThatAnswers([&](MasterVolume& mixer) { return mixer.GetVolumePercent(percent); });
}

bool FirstAnsweringVolume::SetVolumePercent(int percent) {
  return FirstThatAnswers([&](MasterVolume& mixer) { return mixer.SetVolumePercent(percent); });
}

namespace {

std::unique_ptr<MasterVolume> DesktopMasterVolume() {
  std::vector<std::unique_ptr<MasterVolume>> mixers;
  mixers.push_back(std::make_unique<AlsaMasterVolume>("default"));
  mixers.push_back(std::make_unique<AlsaMasterVolume>("pulse"));
  return std::make_unique<FirstAnsweringVolume>(std::move(mixers));
}

}  // namespace

DesktopRinger::DesktopRinger(QObject* parent) : DesktopRinger(DesktopMasterVolume(), parent) {}

DesktopRinger::DesktopRinger(std::unique_ptr<MasterVolume> volume, QObject* parent)
    : QObject(parent), volume_(std::move(volume)) {
  // The scheduler is made first because the ringer takes it by reference. Its callback reads
  // ringer_ only when a timer fires, which is after the next line has set it.
  scheduler_ = std::make_unique<QtScheduler>([this](int id) { ringer_->OnTimer(id); });
  ringer_ = std::make_unique<RingtoneRinger>([] { return std::make_unique<QtAudioPlayer>(); },
                                             *scheduler_, *volume_);
  // The user's volume is never left low: not by quitting, nor by the session ending mid-fade.
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &DesktopRinger::RestoreVolume);
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
      connect(gui, &QGuiApplication::commitDataRequest, this, &DesktopRinger::RestoreVolume);
    }
  }
}

DesktopRinger::~DesktopRinger() {
  // The ringer sets a fade's volume back and closes its players before its timers go.
  ringer_.reset();
  scheduler_.reset();
}

std::optional<float> DesktopRinger::FileLength(const QString& path) {
  return SoundFileSeconds(path);
}

}  // namespace kitemail
