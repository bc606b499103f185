// The ringtone chooser: Qt's own file dialog (not the desktop's, so that a panel can be added)
// for sound files, with a panel whose "試聴" plays the selected file from its start to its end
// and whose "停止" stops it. Extensions match in any case (".MID", ".Wav").
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPushButton;

namespace kitemail {

class QtAudioPlayer;

struct ChosenRingtone {
  QString path;
  float seconds = 0;  // its length: the new PlayTo and AudioLen
};

class RingtoneFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // Starts at `current` (a file's path, or empty for the home folder).
  explicit RingtoneFileDialog(const QString& current, QWidget* parent = nullptr);
  ~RingtoneFileDialog() override;

  // Shows the dialog; the chosen file and its length, or nullopt when the user cancelled or the
  // chosen file cannot be opened as sound.
  static std::optional<ChosenRingtone> Choose(QWidget* parent, const QString& current);
  // The same as a path only (empty: nothing chosen), for callers that measure the length
  // themselves.
  static QString ChoosePath(QWidget* parent, const QString& current);

  // The file-type list as shown: "着メロ用ファイル(*.mid;*.wav;*.mp3;*.wma;*.ogg;*.flac)",
  // "MIDIファイル", "WAVファイル", "MP3ファイル", "WMAファイル".
  static QStringList FilterLabels();

  // The panel's buttons. Preview plays the selected file from its start; a file that cannot be
  // opened plays nothing.
  void Preview();
  void StopPreview();
  bool IsPreviewing() const;

 private:
  std::unique_ptr<QtAudioPlayer> player_;
  QPushButton* preview_ = nullptr;
  QPushButton* stop_ = nullptr;
};

}  // namespace kitemail
