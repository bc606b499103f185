/*
 * Tests RingtoneFileDialog: its file-type list, how the listing follows the picked type, the
 * preview and stop buttons, and the static Choose and ChoosePath. Widgets are found by object name
 * or button text. The modal runs of Choose are answered by zero-delay timers, which fire only once
 * the dialog's own event loop is running. The listing changes later than the type pick, so
 * ListedFiles polls the dialog's file model until it matches.
 */
#include "desktop/ringtone_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTimer>
#include <set>
#include <string>

#include "desktop/qt_text.h"
#include "stub/temp_folder.h"
#include "test_sounds.h"

namespace kitemail {
namespace {

using test::TempFolder;

// The file names the dialog lists in `folder`. The listing follows a change of file type on a
// later turn of the event loop: waits up to 3 s for `expected` to show, then gives what shows.
std::set<std::string> ListedFiles(RingtoneFileDialog& dialog, const QString& folder,
                                  const std::set<std::string>& expected) {
  // Finds the dialog's file model by the object name it carries.
  auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
  EXPECT_NE(files, nullptr);
  if (files == nullptr) return {};
  std::set<std::string> names;
  QElapsedTimer waited;
  waited.start();
  // Reads at least once; each pass first handles events for up to 20 ms, so rows scanned meanwhile
  // reach the model.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QModelIndex root = files->index(folder);
    names.clear();
    for (int row = 0; row < files->rowCount(root); ++row) {
      names.insert(files->fileName(files->index(row, 0, root)).toStdString());
    }
  } while (names != expected && waited.elapsed() < 3000);
  return names;
}

TEST(RingtoneFileDialog, ListsSoundFilesByTypeInAnyCase) {
  TempFolder folder;
  // The extensions come in mixed case. notes.txt, h.midi and the file named just "wav" must never
  // be listed, whichever type is picked.
  for (const char* name : {"a.MID", "b.Wav", "c.mp3", "d.WMA", "e.ogg", "f.FLAC", "g.wav",
                           "notes.txt", "h.midi", "wav"}) {
    folder.Write(name, "x");
  }
  const QString dir = QString::fromStdString(folder.path().string());
  // The starting file does not exist, but the dialog still shows its folder, which ListedFiles
  // reads below.
  RingtoneFileDialog dialog(dir + "/none.wav");
  dialog.show();

  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  // The first entry covers all six extensions, including ogg and flac, which have no entry of
  // their own.
  EXPECT_EQ(shown, (QStringList{
                       // 着メロ用ファイル(*.mid;*.wav;*.mp3;*.wma;*.ogg;*.flac)
                       FromCp932("\x92\x85\x83\x81\x83\x8D\x97\x70\x83\x74\x83\x40\x83\x43\x83"
                                 "\x8B(*.mid;*.wav;*.mp3;*.wma;*.ogg;*.flac)"),
                       FromCp932("MIDI\x83\x74\x83\x40\x83\x43\x83\x8B"),  // MIDIファイル
                       FromCp932("WAV\x83\x74\x83\x40\x83\x43\x83\x8B"),   // WAVファイル
                       FromCp932("MP3\x83\x74\x83\x40\x83\x43\x83\x8B"),   // MP3ファイル
                       FromCp932("WMA\x83\x74\x83\x40\x83\x43\x83\x8B"),   // WMAファイル
                   }));
  // The static FilterLabels must give the same five labels in the same order.
  EXPECT_EQ(shown, RingtoneFileDialog::FilterLabels());

  // Index 0 lists the seven sound files. Each other index lists one type regardless of case:
  // "a.MID" under MIDI, and both "b.Wav" and "g.wav" under WAV.
  const struct {
    int type;
    std::set<std::string> listed;
  } cases[] = {
      {0, {"a.MID", "b.Wav", "c.mp3", "d.WMA", "e.ogg", "f.FLAC", "g.wav"}},
      {1, {"a.MID"}},
      {2, {"b.Wav", "g.wav"}},
      {3, {"c.mp3"}},
      {4, {"d.WMA"}},
  };
  for (const auto& c : cases) {
    // As the user picks a type from the list.
    types->setCurrentIndex(c.type);
    // QComboBox emits activated only for a user's pick, not for setCurrentIndex, so the test emits
    // it itself.
    emit types->activated(c.type);
    EXPECT_EQ(ListedFiles(dialog, dir, c.listed), c.listed) << c.type;
  }
}

TEST(RingtoneFileDialog, PanelPlaysTheSelectedFileAndStops) {
  TempFolder folder;
  const auto path = folder.path() / "tone.wav";
  ASSERT_TRUE(test::MakeTone(path, 5.0));
  // A real 5-second tone, so the preview has something to play.
  RingtoneFileDialog dialog(QString::fromStdString(path.string()));
  auto buttons = dialog.findChildren<QPushButton*>();
  QPushButton* preview = nullptr;
  QPushButton* stop = nullptr;
  for (QPushButton* button : buttons) {
    // The buttons carry no object names the test relies on, so they are matched by their text.
    if (button->text() == FromCp932("\x8E\x8E\x92\xAE")) preview = button;  // 試聴
    if (button->text() == FromCp932("\x92\xE2\x8E\x7E")) stop = button;     // 停止
  }
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(stop, nullptr);
  // IsPreviewing is already true when click returns, with no event loop run in between.
  preview->click();
  EXPECT_TRUE(dialog.IsPreviewing());
  stop->click();
  EXPECT_FALSE(dialog.IsPreviewing());
}

TEST(RingtoneFileDialog, ChoosingAFileGivesItsPathAndLength) {
  TempFolder folder;
  const auto path = folder.path() / "tone.wav";
  ASSERT_TRUE(test::MakeTone(path, 12.5));
  const QString file = QString::fromStdString(path.string());
  // Schedules a zero-delay timer. It fires inside Choose's modal loop, finds the dialog as the
  // active modal widget, selects `file`, then accepts or rejects. `accept` is captured by value
  // because the timer outlives this call.
  const auto answer = [&](bool accept) {
    QTimer::singleShot(0, [&, accept] {
      auto* dialog = qobject_cast<RingtoneFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(file);
      accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
    });
  };
  answer(true);
  const std::optional<ChosenRingtone> chosen = RingtoneFileDialog::Choose(nullptr, QString());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, file);
  // The 12.5-second tone must come back as exactly 12.5 seconds.
  EXPECT_FLOAT_EQ(chosen->seconds, 12.5f);

  answer(false);
  // Rejecting gives no value, even though the starting path is a real sound file.
  EXPECT_FALSE(RingtoneFileDialog::Choose(nullptr, file).has_value()) << "cancelled";

  // Text under a .mp3 name: even after accept, ChoosePath gives an empty string for it.
  const QString garbage = QString::fromStdString(folder.Write("noise.mp3", "not sound").string());
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<RingtoneFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(garbage);
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(RingtoneFileDialog::ChoosePath(nullptr, file), QString()) << "not a sound";
}

}  // namespace
}  // namespace kitemail
