// kitemail: the desktop mail checker in the tray.
//   kitemail [--folder DIR]
// DIR is the application folder; without it the folder rule of app_folder.h applies. Options of
// Qt itself (-platform and the like) are taken as usual.
#include <signal.h>

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "desktop/desktop_app.h"
#include "desktop/icon_themes.h"
#include "desktop/stop_signal_notifier.h"
#include "platform/app_folder.h"
#include "platform/instance_lock.h"
#include "platform/stop_signals.h"

namespace {

// The board must stand at exact screen positions, which Wayland does not give to a client.
// Where an X server is reachable too (XWayland), run on it, unless the user chose a platform.
void PreferX11() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if ((chosen == nullptr || *chosen == '\0') && std::getenv("DISPLAY") != nullptr &&
      std::getenv("WAYLAND_DISPLAY") != nullptr) {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

// "--folder DIR" or "--folder=DIR"; everything else is Qt's.
std::optional<std::filesystem::path> FolderArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) return argv[i + 1];
    if (std::strncmp(argv[i], "--folder=", 9) == 0) return argv[i] + 9;
  }
  return std::nullopt;
}

void UseJapaneseFont(QApplication& app) {
  QFont font = app.font();
  font.setFamilies(
      {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"), font.family()});
  app.setFont(font);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kitemail;
  std::filesystem::path executable = CurrentExecutablePath();
  if (executable.empty()) executable = std::filesystem::absolute(argv[0]);
  const std::string base_name = ExecutableBaseName(executable);
  const FolderEnvironment env = ProcessFolderEnvironment();
  const std::optional<std::filesystem::path> explicit_folder = FolderArgument(argc, argv);
  const std::optional<AppFolder> app_folder =
      ChooseAppFolder(executable, base_name, env, explicit_folder);
  if (!app_folder) {
    std::fprintf(stderr, "kitemail: no home folder is known; give --folder DIR\n");
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::absolute(app_folder->folder);
  if (!CreateOwnerOnlyFolder(folder)) {
    std::fprintf(stderr, "kitemail: cannot create the folder %s\n", folder.c_str());
    return 1;
  }
  // Relative paths of the settings (ringtones, skins) are taken in the application folder.
  std::error_code ec;
  std::filesystem::current_path(folder, ec);

  // One instance per folder and base name; a second start ends silently.
  InstanceLock lock;
  const std::filesystem::path lock_file = folder / (base_name + ".lock");
  switch (lock.Acquire(lock_file)) {
    case InstanceLock::Result::kAcquired:
      break;
    case InstanceLock::Result::kHeldElsewhere:
      return 0;
    case InstanceLock::Result::kUnavailable:
      std::fprintf(stderr, "kitemail: cannot create %s; not guarding against a second instance\n",
                   lock_file.c_str());
      break;
  }

  // Before Qt starts any thread, so that every thread inherits the blocked signals.
  BlockStopSignals();
  PreferX11();

  Q_INIT_RESOURCE(kitemail);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(base_name));
  QApplication::setQuitOnLastWindowClosed(false);  // the program lives in the tray
  QApplication::setWindowIcon(ProgramIcon());
  UseJapaneseFont(app);

  DesktopApp desktop(DesktopPaths{folder, base_name, executable, ConfigHome(env)});
  StopSignalNotifier stop_signals([&desktop] { desktop.Quit(); });
  if (!stop_signals.ok()) {
    // Unheard, they would be ignored for good; let them end the program the plain way.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  }
  // The end of the session quits like "終了".
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &desktop, &DesktopApp::Quit);
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &desktop, &DesktopApp::Quit);
  desktop.Load();
  desktop.Start();
  return app.exec();
}
