#include "desktop/desktop_app.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <cerrno>
#include <cstdio>

#include "app/timer_ids.h"
#include "app/tray_animation.h"
#include "desktop/about_box.h"
#include "desktop/qt_text.h"
#include "junk/whois.h"
#include "notify/board_list.h"
#include "platform/autostart_entry.h"
#include "settings/mail_programs.h"
#include "settings/settings_file.h"
#include "settings/word_lists.h"

namespace kitemail {

namespace fs = std::filesystem;

namespace {

// How often to look for a tray while there is none. Only then does the program wake for it.
constexpr int kTrayWaitMs = 5000;

// Starts `argv` in `folder` as a process of its own session that this program never waits for
// (the intermediate child ends at once). Returns whether the program could be executed. Written
// out rather than left to QProcess::startDetached because the child must not inherit this
// program's blocked SIGINT and SIGTERM, and Qt starts it with every signal blocked.
bool SpawnDetached(const std::vector<std::string>& argv, const fs::path& folder) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const std::string dir = folder.string();
  int report[2];  // the grandchild's exec error; closed unread when exec succeeds
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    ::close(report[0]);
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(dir.c_str()) != 0) {
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(1);
    }
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(args[0], args.data());
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

CoreChecksConfig ChecksConfig(const fs::path& folder) {
  CoreChecksConfig config;
  config.app_folder = folder;
  config.registries = LoadWhoisRegistries(folder);
  return config;
}

}  // namespace

DesktopApp::DesktopApp(DesktopPaths paths, QObject* parent)
    : QObject(parent),
      paths_(std::move(paths)),
      settings_file_((paths_.folder / SettingsFileName(paths_.base_name)).lexically_normal()),
      scheduler_([this](int id) { OnTimer(id); }),
      checks_(clock_, ChecksConfig(paths_.folder)),
      runner_(checks_,
              [this](std::function<void()> task) {
                QMetaObject::invokeMethod(&post_target_, std::move(task), Qt::QueuedConnection);
              }),
      tray_(std::make_unique<TrayIcon>(
          themes_, [this] { return checker_.settings().options.Icon; },
          TrayIcon::Handlers{
              [this] { return Menu(); },
              [this](TrayCommand command) { RunCommand(command); },
              [this] { checker_.OnTrayClick(); },
              [this] { OnTrayDoubleClick(); },
              [this](ScreenPoint cursor) { checker_.OnTrayMouseMove(cursor); },
          })),
      checker_(scheduler_, runner_, ringer_.ringer(), *tray_),
      tester_(checks_) {
  board_.SetScreenProvider([this] { return TrayScreen(); });
  // A click on the board tells the owner, which has nothing to do with it: the board stays.
  board_.SetClickHandler([] {});
  tray_wait_.setInterval(kTrayWaitMs);
  tray_wait_.setTimerType(Qt::VeryCoarseTimer);
  connect(&tray_wait_, &QTimer::timeout, this, &DesktopApp::WaitForTray);
}

DesktopApp::~DesktopApp() {
  checker_.StopCheckCycle();
}

void DesktopApp::Load() {
  Settings settings;
  if (LoadSettings(settings_file_, settings) != 0) {
    std::fprintf(stderr, "kitemail: cannot read %s; starting with the defaults\n",
                 settings_file_.c_str());
  }
  checker_.settings() = settings;
  checker_.word_lists() = LoadWordLists(paths_.folder);
  themes_ = IconThemes::Load(paths_.folder / "Icons");
  checker_.board_list() = LoadBoardList(paths_.folder / "Skins");
  GlobalOptions& options = checker_.settings().options;
  options.Notify = ClampNotify(options.Notify, checker_.board_list().size());
  ChooseBoard();
}

void DesktopApp::ChooseBoard() {
  const std::vector<BoardListItem>& list = checker_.board_list();
  const int position = checker_.BoardPosition();
  if (position <= 0 || position >= static_cast<int>(list.size())) {
    checker_.ChooseBoard(nullptr);
    return;
  }
  // A skin that cannot be loaded keeps the board's previous picture.
  board_.SetSkin(list[static_cast<std::size_t>(position)]);
  checker_.ChooseBoard(&board_);
}

QScreen* DesktopApp::TrayScreen() const {
  const QRect icon = tray_->geometry();
  if (icon.isValid()) {
    if (QScreen* screen = QGuiApplication::screenAt(icon.center())) return screen;
  }
  return QGuiApplication::primaryScreen();
}

void DesktopApp::OpenSettings() {
  if (!settings_dialog_) {
    SettingsDialog::Dependencies deps;
    deps.settings_file = settings_file_;
    deps.skins_folder = paths_.folder / "Skins";
    deps.current_settings = [this] { return checker_.settings(); };
    deps.apply = [this](const Settings& settings, const ApplyOutcome&,
                        const std::vector<BoardListItem>& boards) {
      checker_.settings() = settings;
      checker_.board_list() = boards;
      ChooseBoard();
      checker_.ApplySettings();
    };
    deps.cancelled = [this](const Settings& settings) {
      checker_.settings() = settings;
      checker_.CancelSettings();
    };
    deps.theme_labels = themes_.labels();
    deps.tester = &tester_;
    deps.ringer = &ringer_.ringtones();
    deps.show_about = [this] { ShowAboutBox(settings_dialog_.get()); };
    settings_dialog_ = std::make_unique<SettingsDialog>(std::move(deps));
  }
  checker_.OpenSettings();
  settings_dialog_->Open();
}

void DesktopApp::Start() {
  // The selected theme's idle picture; for the first theme that is the program icon.
  tray_->ShowThemeIcon(kIdleIcon);
  tray_->Show();
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    std::fprintf(stderr,
                 "kitemail: no system tray is available (no StatusNotifierItem host and no "
                 "XEmbed tray); mail is checked, and the icon appears once a tray does\n");
    tray_wait_.start();
  }
  checker_.StartUp();
}

void DesktopApp::WaitForTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_wait_.stop();
  // Register again with the tray that has appeared.
  tray_->Remove();
  tray_->Show();
}

void DesktopApp::Quit() {
  if (quitting_) return;
  quitting_ = true;
  tray_wait_.stop();
  tray_->Remove();
  tester_.Cancel();
  checker_.StopCheckCycle();
  board_.HideBoard();
  ringer_.ringer().StopAll();
  ringer_.RestoreVolume();
  QCoreApplication::exit(0);
}

void DesktopApp::OnTimer(int id) {
  if (id == kCheckTimer || id == kTrayAnimationTimer || id == kHoverTimer) checker_.OnTimer(id);
}

void DesktopApp::OnTrayDoubleClick() {
  RunMailProgram();
  checker_.OnTrayDoubleClick();
}

std::optional<fs::path> DesktopApp::autostart_entry() const {
  if (!paths_.config_home) return std::nullopt;
  return AutostartEntryPath(*paths_.config_home, paths_.base_name);
}

std::vector<TrayMenuItem> DesktopApp::Menu() const {
  const auto entry = autostart_entry();
  return BuildTrayMenu(checker_.settings().options, entry && AutostartEntryExists(*entry));
}

void DesktopApp::RunCommand(TrayCommand command) {
  switch (command) {
    case TrayCommand::kRunMailProgram:
      RunMailProgram();
      return;
    case TrayCommand::kOpenSettings:
      OpenSettings();
      return;
    case TrayCommand::kExit:
      Quit();
      return;
    case TrayCommand::kToggleStartup:
      if (const auto entry = autostart_entry()) {
        if (AutostartEntryExists(*entry)) {
          DeleteAutostartEntry(*entry);
        } else {
          CreateAutostartEntry(*entry, paths_.executable);
        }
      }
      return;
    default:
      // A file that cannot be written keeps the new value in memory.
      if (ApplyOptionToggle(command, checker_.settings().options)) {
        SaveSettings(checker_.settings(), settings_file_);
      }
      return;
  }
}

QString DesktopApp::MailerCommandLine() const {
  const std::string& mailer = checker_.settings().options.Mailer;
  if (mailer != kDefaultMailer) return FromCp932(mailer);
  // The default names a program of another system. Until the user chooses one, the desktop's
  // installed mail program (the first by name) opens, so that a double click does something.
  std::vector<fs::path> folders;
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    folders.emplace_back(folder.toStdString());
  }
  const std::vector<MailProgram> installed = FindMailPrograms(folders);
  return installed.empty() ? FromCp932(mailer) : QString::fromStdString(installed.front().command);
}

bool DesktopApp::RunMailProgram() {
  // The command line as the user wrote it, with quotes respected; no shell.
  const QStringList words = QProcess::splitCommand(MailerCommandLine());
  if (words.isEmpty()) return false;
  std::vector<std::string> argv;
  for (const QString& word : words) argv.push_back(word.toStdString());
  return SpawnDetached(argv, paths_.folder);
}

}  // namespace kitemail
