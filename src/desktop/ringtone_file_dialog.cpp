/*
 * Builds the ringtone chooser on Qt's own file dialog. It sets name filters whose patterns match
 * each extension in any letter case, and adds a row with two buttons that play the selected file
 * through a QtAudioPlayer the dialog owns. Any way the dialog finishes stops that sound. Choose
 * runs the dialog modally, then measures the chosen file with SoundFileSeconds, so a file that was
 * accepted but cannot be opened as sound still gives nullopt.
 */
#include "desktop/ringtone_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include "desktop/qt_audio_player.h"
#include "desktop/qt_text.h"

namespace kitemail {

namespace {

constexpr char kTitle[] = "\x92\x85\x83\x81\x83\x8D";  // 着メロ
constexpr char kPreview[] = "\x8E\x8E\x92\xAE";        // 試聴
constexpr char kStop[] = "\x92\xE2\x8E\x7E";           // 停止

// One entry of the file-type list: a code page 932 label and the extensions its pattern matches.
struct SoundType {
  const char* label;
  const char* extensions;  // space-separated, lower case
};

// The first entry matches all six extensions; each later entry matches one. The order here is the
// order in the dialog's type list and in FilterLabels.
constexpr SoundType kSoundTypes[] = {
    // 着メロ用ファイル(*.mid;*.wav;*.mp3;*.wma;*.ogg;*.flac)
    {"\x92\x85\x83\x81\x83\x8D\x97\x70\x83\x74\x83\x40\x83\x43\x83\x8B"
     "(*.mid;*.wav;*.mp3;*.wma;*.ogg;*.flac)",
     "mid wav mp3 wma ogg flac"},
    {"MIDI\x83\x74\x83\x40\x83\x43\x83\x8B", "mid"},  // MIDIファイル
    {"WAV\x83\x74\x83\x40\x83\x43\x83\x8B", "wav"},   // WAVファイル
    {"MP3\x83\x74\x83\x40\x83\x43\x83\x8B", "mp3"},   // MP3ファイル
    {"WMA\x83\x74\x83\x40\x83\x43\x83\x8B", "wma"},   // WMAファイル
};

// "*.[mM][iI][dD]": the extension in any case, whether or not the file system model compares
// names case-sensitively.
QString AnyCasePattern(const QString& extension) {
  QString pattern = QStringLiteral("*.");
  // Non-letters are copied as they are, so "mp3" becomes "*.[mM][pP]3".
  for (const QChar c : extension) {
    pattern += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
  }
  return pattern;
}

// "LABEL (PATTERNS)": with HideNameFilterDetails the dialog shows only LABEL, and the patterns
// need not be the ones the label names.
QStringList NameFilters() {
  QStringList filters;
  for (const SoundType& type : kSoundTypes) {
    QStringList patterns;
    // Splits the space-separated list, so "mid wav" gives two patterns.
    for (const QString& extension : QString::fromLatin1(type.extensions).split(u' ')) {
      patterns << AnyCasePattern(extension);
    }
    // For example, "mid" gives the label followed by " (*.[mM][iI][dD])". HideNameFilterDetails
    // then hides the bracketed part.
    filters << FromCp932(type.label) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

}  // namespace

RingtoneFileDialog::RingtoneFileDialog(const QString& current, QWidget* parent)
    : QFileDialog(parent, FromCp932(kTitle)), player_(std::make_unique<QtAudioPlayer>()) {
  // Only Qt's own dialog has a layout that the preview panel can be added to.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);  // the path must exist
  setNameFilters(NameFilters());
  const QFileInfo file(current);
  // If the starting folder is empty or gone, the dialog starts in the home folder. A file is
  // preselected only if it still exists.
  if (!current.isEmpty() && file.dir().exists()) {
    setDirectory(file.dir());
    if (file.isFile()) selectFile(file.absoluteFilePath());
  } else {
    setDirectory(QDir::home());
  }

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("ringtonePreviewPanel"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  preview_ = new QPushButton(FromCp932(kPreview), panel);
  stop_ = new QPushButton(FromCp932(kStop), panel);
  // Without auto-default, a focused panel button would take Enter away from the dialog's accept
  // button.
  preview_->setAutoDefault(false);
  stop_->setAutoDefault(false);
  row->addWidget(preview_);
  row->addWidget(stop_);
  row->addStretch();
  // Qt's own dialog lays itself out in a grid: the panel goes in a row of its own below it.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // rowCount() is one past the last row, so the panel lands below everything and spans every
    // column.
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
  }
  connect(preview_, &QPushButton::clicked, this, &RingtoneFileDialog::Preview);
  connect(stop_, &QPushButton::clicked, this, &RingtoneFileDialog::StopPreview);
  // finished fires on both accept and reject, so no preview keeps sounding after the dialog
  // closes.
  connect(this, &QDialog::finished, this, &RingtoneFileDialog::StopPreview);
}

RingtoneFileDialog::~RingtoneFileDialog() = default;

QStringList RingtoneFileDialog::FilterLabels() {
  QStringList labels;
  for (const SoundType& type : kSoundTypes) labels << FromCp932(type.label);
  return labels;
}

void RingtoneFileDialog::Preview() {
  // Closing first lets a second click restart with whatever file is selected now.
  player_->Close();
  const QStringList selected = selectedFiles();
  // An empty selection, or an OpenFile result other than 0, leaves the player closed and silent.
  if (selected.isEmpty() || player_->OpenFile(selected.front()) != 0) return;
  player_->Play();
}

void RingtoneFileDialog::StopPreview() {
  player_->Stop();
  player_->Close();
}

bool RingtoneFileDialog::IsPreviewing() const {
  return player_->IsPlaying();
}

std::optional<ChosenRingtone> RingtoneFileDialog::Choose(QWidget* parent, const QString& current) {
  RingtoneFileDialog dialog(current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList selected = dialog.selectedFiles();
  if (selected.isEmpty() || selected.front().isEmpty()) return std::nullopt;
  // The file is opened again here to measure its length; a file that fails this is treated like a
  // cancel.
  const std::optional<float> seconds = SoundFileSeconds(selected.front());
  if (!seconds) return std::nullopt;
  return ChosenRingtone{selected.front(), *seconds};
}

QString RingtoneFileDialog::ChoosePath(QWidget* parent, const QString& current) {
  const std::optional<ChosenRingtone> chosen = Choose(parent, current);
  // An empty QString is how callers of ChoosePath learn that nothing was chosen.
  return chosen ? chosen->path : QString();
}

}  // namespace kitemail
