#include "desktop/qt_audio_player.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <thread>

#include "platform/terminal_text.h"

namespace kitemail {

namespace {

bool Loaded(const QMediaPlayer& player) {
  const auto status = player.mediaStatus();
  return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
         status == QMediaPlayer::BufferingMedia;
}

bool Refused(const QMediaPlayer& player) {
  return player.error() != QMediaPlayer::NoError ||
         player.mediaStatus() == QMediaPlayer::InvalidMedia;
}

}  // namespace

QtAudioPlayer::QtAudioPlayer() = default;

QtAudioPlayer::~QtAudioPlayer() {
  Close();
}

int QtAudioPlayer::Open(const std::string& path) {
  return OpenFile(QString::fromStdString(FromCp932(path, "UTF-8")));
}

int QtAudioPlayer::OpenFile(const QString& path) {
  Close();
  const QFileInfo file(path);
  if (path.isEmpty() || !file.isFile() || !file.isReadable()) return -2;

  output_ = std::make_unique<QAudioOutput>();
  player_ = std::make_unique<QMediaPlayer>();
  player_->setAudioOutput(output_.get());
  player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));

  // The back end reports the outcome through the event loop. Timers and user input stay queued
  // so that no tick of the caller's own timers, and no click, runs inside this call.
  const auto flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
  QElapsedTimer waited;
  waited.start();
  while (!Loaded(*player_) && !Refused(*player_) && waited.elapsed() < kOpenTimeoutMs) {
    QCoreApplication::processEvents(flags);
    if (!Loaded(*player_) && !Refused(*player_))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!Loaded(*player_) || Refused(*player_)) {
    Close();
    return -2;
  }
  return 0;
}

void QtAudioPlayer::Close() {
  if (player_) player_->stop();
  player_.reset();
  output_.reset();
  start_ms_ = 0;
  seek_pending_ = false;
}

void QtAudioPlayer::Seek(std::int64_t ms) {
  start_ms_ = ms > 0 ? ms : 0;
  if (player_ && IsPlaying() && player_->position() > 0) {
    // Once playing has begun the back end seeks at once.
    player_->setPosition(start_ms_);
    start_ms_ = 0;
  }
}

void QtAudioPlayer::Play() {
  if (!player_) return;
  if (start_ms_ == 0 || !player_->isSeekable()) {
    start_ms_ = 0;
    player_->play();
    return;
  }
  // A seek before or right after play() is ignored by this back end. Pausing first prerolls the
  // stream; on the next turn of the event loop the seek takes and playing starts there.
  const std::int64_t ms = start_ms_;
  start_ms_ = 0;
  seek_pending_ = true;
  player_->pause();
  QMediaPlayer* player = player_.get();
  QTimer::singleShot(0, player, [this, player, ms] {
    if (!seek_pending_) return;  // stopped meanwhile
    player->setPosition(ms);
    player->play();
    seek_pending_ = false;
  });
  pending_position_ms_ = ms;
}

void QtAudioPlayer::Stop() {
  if (player_) player_->stop();
  seek_pending_ = false;
}

std::int64_t QtAudioPlayer::GetLength() const {
  return player_ ? player_->duration() : 0;
}

std::int64_t QtAudioPlayer::GetPosition() const {
  if (!player_) return 0;
  if (seek_pending_) return pending_position_ms_;
  return player_->position();
}

bool QtAudioPlayer::IsPlaying() const {
  return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool QtAudioPlayer::IsSeekable() const {
  return player_ && player_->isSeekable();
}

std::optional<float> SoundFileSeconds(const QString& path) {
  QtAudioPlayer player;
  if (player.OpenFile(path) != 0) return std::nullopt;
  return static_cast<float>(static_cast<double>(player.GetLength()) / 1000.0);
}

}  // namespace kitemail
