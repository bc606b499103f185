// The settings window on a real display with two sample accounts, for the screenshot and the
// time it takes to open.
//   settings_demo FOLDER [--shot FILE] [--opens N]
// FOLDER gets the settings file. Prints "open <ms>" for each opening: from the command (the
// window made on the first, reused after Cancel on the others) to the window's first paint.
// With --shot the window grabs itself into FILE after the last opening and the program ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "desktop/settings_dialog.h"
#include "settings/settings_file.h"

namespace {

using namespace kitemail;

// Tells when the window was painted for the first time since the last Reset.
class FirstPaint : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

Settings SampleSettings() {
  Settings settings;
  AccountSettings taro;
  taro.User = "taro.yamada";
  taro.Server = "pop.example.jp";
  taro.Passwd = "secret";
  taro.Port = 995;
  taro.SSL = 1;
  taro.AudioON = 1;
  taro.Audio = "/usr/share/sounds/kitemail/chime.wav";
  taro.PlayTo = 3.5f;
  taro.AudioLen = 3.5f;
  taro.ReplayAudio = 1;
  AccountSettings hanako;
  hanako.User = "hanako";
  hanako.Server = "mail.example.ne.jp";
  hanako.Passwd = "x";
  hanako.Port = 110;
  settings.accounts = {taro, hanako};
  settings.options.Interval = 5;
  settings.options.Notify = 1;
  settings.options.AutoBoard = 1;
  settings.options.Mailer = "thunderbird";
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: settings_demo FOLDER [--shot FILE] [--opens N]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const char* shot = nullptr;
  int opens = 1;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--shot") == 0) shot = argv[i + 1];
    if (std::strcmp(argv[i], "--opens") == 0) opens = std::atoi(argv[i + 1]);
  }
  QFont font = app.font();
  font.setFamilies({"IPAGothic", "Noto Sans CJK JP", font.family()});
  app.setFont(font);

  const Settings settings = SampleSettings();
  SaveSettings(settings, folder / "kitemail.ini");
  SettingsDialog::Dependencies deps;
  deps.settings_file = folder / "kitemail.ini";
  deps.skins_folder = folder / "Skins";
  deps.current_settings = [&] { return settings; };
  // ぴこら, 巣箱, 信号機: labels as the program's theme list gives them.
  deps.theme_labels = {QString::fromUtf8("\xE3\x81\xB4\xE3\x81\x93\xE3\x82\x89"),
                       QString::fromUtf8("\xE5\xB7\xA3\xE7\xAE\xB1"),
                       QString::fromUtf8("\xE4\xBF\xA1\xE5\x8F\xB7\xE6\xA9\x9F")};
  deps.mail_programs = [] { return std::vector<MailProgram>{}; };

  std::unique_ptr<SettingsDialog> dialog;
  FirstPaint first_paint;
  for (int i = 0; i < opens; ++i) {
    QElapsedTimer timer;
    timer.start();
    if (!dialog) {
      dialog = std::make_unique<SettingsDialog>(deps);
      dialog->installEventFilter(&first_paint);
    }
    first_paint.painted = false;
    dialog->Open();
    while (!first_paint.painted) app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("open %.1f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    if (i + 1 < opens) dialog->reject();
  }
  if (shot == nullptr) return 0;
  // Let the window manager place and frame the window before the grab.
  QTimer::singleShot(500, [&] {
    const bool saved = dialog->grab().save(QString::fromLocal8Bit(shot));
    const QRect frame = dialog->frameGeometry();
    std::printf("window %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    std::fflush(stdout);
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
