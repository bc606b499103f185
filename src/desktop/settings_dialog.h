// The settings window "メールチェッカー環境設定". It only binds widgets to SettingsDialogModel:
// every event reads the widgets into the model's controls, calls the model's handler and writes
// the controls back; messages, questions and the focus on a refused field come from the model.
//
// Wiring by the program:
//   SettingsDialog::Dependencies deps;
//   deps.settings_file = <app folder>/kitemail.ini;   Apply writes it, Cancel reads it back
//   deps.skins_folder = <app folder>/Skins;           the skin boards of the board list
//   deps.current_settings = [&] { return engine.settings(); };
//   deps.apply = [&](const Settings& s, const ApplyOutcome& o,
//                    const std::vector<BoardListItem>& boards) {
//     engine.settings() = s; engine.board_list() = boards; <make o.board current>;
//     engine.ApplySettings(); };                       after a successful Apply only
//   deps.cancelled = [&](const Settings& s) { engine.settings() = s; engine.CancelSettings(); };
//   deps.theme_labels = <labels of the loaded icon themes, in Icon order>;
//   deps.tester = &connection_tester;  deps.ringer = &desktop_ringer.ringtones();
//   deps.show_about = [&] { about_box.show(); };
//   The tray's "環境設定": engine.OpenSettings(); dialog.Open();
#pragma once

#include <QDialog>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "notify/board_list.h"
#include "notify/ringtone_ringer.h"
#include "settings/mail_programs.h"
#include "settings/settings_dialog_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kitemail {

class ConnectionTester;

class SettingsDialog : public QDialog, private SettingsDialogView, private PreviewHost {
  Q_OBJECT
 public:
  struct Dependencies {
    std::filesystem::path settings_file;
    std::filesystem::path skins_folder;
    // The settings the program runs with; the window edits a copy of them.
    std::function<Settings()> current_settings;
    // After Apply saved (or tried to save: the model told the user if that failed): the settings
    // to take into use, what to restart and which board to make current, and the board list.
    std::function<void(const Settings&, const ApplyOutcome&, const std::vector<BoardListItem>&)>
        apply;
    // After Cancel or the close box: the settings as read back from the file (the ones the
    // program runs with, unless the file changed meanwhile).
    std::function<void(const Settings&)> cancelled;
    // The icon themes' labels in `Icon` order; SetThemeLabels replaces them.
    QStringList theme_labels;
    // The connection test; without one the button does nothing.
    ConnectionTester* tester = nullptr;
    // Preview, stop and length of ringtone files (DesktopRinger::ringtones()); without one
    // those buttons do nothing. It must outlive the window.
    RingtoneRinger* ringer = nullptr;
    // The ringtone file chooser: returns the chosen path or an empty string. Unset:
    // RingtoneFileDialog::ChoosePath.
    std::function<QString(QWidget* parent, const QString& current)> choose_ringtone_file;
    // The mail program file chooser: returns an executable's path or an empty string. Unset: a
    // file dialog that lists executable files only.
    std::function<QString(QWidget* parent)> choose_mailer_file;
    // The installed mail programs offered by the mail program browse. Unset: the desktop
    // entries of the applications folders.
    std::function<std::vector<MailProgram>()> mail_programs;
    // "Kitemail のﾊﾞｰｼﾞｮﾝ情報(&A)...".
    std::function<void()> show_about;
  };

  explicit SettingsDialog(Dependencies deps, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  // Opens the window on the current settings (the board list is read anew) and brings it up.
  void Open();
  void SetThemeLabels(const QStringList& labels);

  const SettingsDialogModel& model() const { return *model_; }

  // Apply ("適用") and Cancel ("ｷｬﾝｾﾙ", Esc, the close box).
  void accept() override;
  void reject() override;

 private:
  void BuildWidgets();
  void ConnectWidgets();
  // Widgets into the model's controls, and back. Writing blocks the widgets' signals.
  void ReadWidgets();
  void WriteWidgets();
  // Reads the widgets, runs `handler` on the model, writes the widgets.
  void Exchange(const std::function<void()>& handler);

  void TestConnection();
  void FinishConnectionTest(const AccountSettings& tested, const CheckOutcome& outcome);
  void SetTesting(bool testing);
  void BrowseRingtone();
  void StartPreview();
  void StopPreview();
  void BrowseMailer();
  void EndEditing();

  // SettingsDialogView
  void ShowMessage(const DialogMessage& message) override;
  bool AskYesNo(const DialogMessage& question) override;
  void FocusControl(int control_id) override;
  // PreviewHost, for the ringer while the window previews
  Range PreviewRange() override;
  void ShowPreviewPosition(const std::string& text) override;

  Dependencies deps_;
  std::unique_ptr<SettingsDialogModel> model_;
  bool testing_ = false;

  QWidget* form_ = nullptr;  // everything above the bottom buttons
  QComboBox* account_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
  QComboBox* server_type_ = nullptr;
  QLineEdit* server_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* test_ = nullptr;
  QCheckBox* ssl_ = nullptr;
  QGroupBox* ringtone_ = nullptr;
  QLineEdit* ringtone_file_ = nullptr;
  QPushButton* ringtone_browse_ = nullptr;
  QLineEdit* play_from_ = nullptr;
  QLineEdit* play_to_ = nullptr;
  QPushButton* preview_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLineEdit* preview_position_ = nullptr;
  QCheckBox* feedin_ = nullptr;
  QCheckBox* ring_only_first_ = nullptr;
  QLineEdit* interval_ = nullptr;
  QComboBox* icon_theme_ = nullptr;
  QComboBox* board_ = nullptr;
  QCheckBox* top_most_ = nullptr;
  QCheckBox* auto_board_ = nullptr;
  QLineEdit* mailer_ = nullptr;
  QPushButton* mailer_browse_ = nullptr;
  QPushButton* about_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kitemail
