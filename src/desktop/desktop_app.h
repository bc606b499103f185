// The desktop program's objects and their wiring: the settings and lists of the application
// folder, the check engine with its Qt timers and its checks on a thread of their own, the tray
// icon with its menu and commands, and the orderly end.
#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core_mailbox_checks.h"
#include "app/mail_checker.h"
#include "app/threaded_cycle_runner.h"
#include "app/tray_menu_model.h"
#include "desktop/board_window.h"
#include "desktop/connection_tester.h"
#include "desktop/desktop_ringer.h"
#include "desktop/icon_themes.h"
#include "desktop/qt_scheduler.h"
#include "desktop/settings_dialog.h"
#include "desktop/tray_icon.h"
#include "platform/clock.h"

namespace kitemail {

struct DesktopPaths {
  std::filesystem::path folder;  // the application folder
  std::string base_name;         // the executable's base name
  std::filesystem::path executable;
  // Where the autostart folder is; nullopt when no home folder is known (the start-up entry then
  // cannot be made).
  std::optional<std::filesystem::path> config_home;
};

class DesktopApp : public QObject {
  Q_OBJECT
 public:
  explicit DesktopApp(DesktopPaths paths, QObject* parent = nullptr);
  // Stops a running cycle and waits for its thread.
  ~DesktopApp() override;

  // Reads the settings file, the word lists, the board list and the icon themes.
  void Load();
  // Shows the tray icon (or waits for a tray) and runs the first cycle.
  void Start();
  // Takes the icon out of the tray, stops a running cycle, sets the volume back and ends the
  // event loop with status 0. Safe to call more than once.
  void Quit();

  void RunCommand(TrayCommand command);
  std::vector<TrayMenuItem> Menu() const;
  // Starts `Mailer` in the application folder, without waiting; false when nothing started.
  bool RunMailProgram();
  // The mail program's command line: `Mailer`, or for the default one the desktop's installed
  // mail program.
  QString MailerCommandLine() const;

  // The settings window, made at its first opening.
  void OpenSettings();

  MailChecker& checker() { return checker_; }
  TrayIcon& tray() { return *tray_; }
  BoardWindow& board() { return board_; }
  DesktopRinger& ringer() { return ringer_; }
  SettingsDialog* settings_dialog() { return settings_dialog_.get(); }
  const IconThemes& themes() const { return themes_; }
  const std::filesystem::path& settings_file() const { return settings_file_; }
  std::optional<std::filesystem::path> autostart_entry() const;

 private:
  void OnTimer(int id);
  void OnTrayDoubleClick();
  void WaitForTray();
  // Gives the engine the board that the board list position chose, with its skin.
  void ChooseBoard();
  QScreen* TrayScreen() const;

  DesktopPaths paths_;
  std::filesystem::path settings_file_;
  SystemClock clock_;
  // Outcomes of a cycle are posted to this object, so that none is run once it is gone. Declared
  // before the runner: the runner's thread has ended before this object goes.
  QObject post_target_;
  QtScheduler scheduler_;
  CoreMailboxChecks checks_;
  ThreadedCycleRunner runner_;
  DesktopRinger ringer_;
  IconThemes themes_;
  std::unique_ptr<TrayIcon> tray_;
  BoardWindow board_;
  MailChecker checker_;
  ConnectionTester tester_;
  std::unique_ptr<SettingsDialog> settings_dialog_;
  QTimer tray_wait_;
  bool quitting_ = false;
};

}  // namespace kitemail
