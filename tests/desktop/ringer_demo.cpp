// Rings one account's ringtone through the desktop ringer, for the end-to-end test and the
// figures. Prints "start MS", "ended MS" and "fade-done MS" (milliseconds since the epoch) as
// they happen. SIGTERM quits as the program does: the volume of a running fade is set back.
//   ringer_demo FILE PLAY_FROM PLAY_TO AUDIO_LEN FEEDIN(0|1) AUDIO_ON(0|1) [--exit-when-done]
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/desktop_ringer.h"
#include "desktop/stop_signal_notifier.h"
#include "platform/stop_signals.h"

namespace {

void Say(const char* what) {
  std::printf("%s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s FILE FROM TO LEN FEEDIN AUDIO_ON [--exit-when-done]\n",
                 argv[0]);
    return 2;
  }
  kitemail::BlockStopSignals();
  QCoreApplication app(argc, argv);
  kitemail::DesktopRinger ringer;
  kitemail::StopSignalNotifier stop([&] { app.quit(); });

  kitemail::AccountSettings account;
  account.User = "demo";
  account.Audio = argv[1];
  account.PlayFrom = std::stof(argv[2]);
  account.PlayTo = std::stof(argv[3]);
  account.AudioLen = std::stof(argv[4]);
  account.Feedin = std::stoi(argv[5]);
  account.AudioON = std::stoi(argv[6]);
  const bool exit_when_done = argc > 7 && std::strcmp(argv[7], "--exit-when-done") == 0;

  bool started = false;
  bool ended = false;
  ringer.ringer().set_ended_handler([&](int) {
    // Every start first releases the account's earlier ringtone; only a later end counts.
    if (!started) return;
    ended = true;
    Say("ended");
  });
  // Watches for the end of the fade, and quits when both are over if asked to.
  QTimer watch;
  bool fading = false;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (fading && !ringer.ringtones().IsFading()) {
      fading = false;
      Say("fade-done");
    }
    if (exit_when_done && ended && !fading) app.quit();
  });
  QTimer::singleShot(0, [&] {
    Say("start");
    const int result = ringer.ringer().StartRingtone(0, account);
    started = true;
    fading = ringer.ringtones().IsFading();
    std::printf("result %d\n", result);
    std::fflush(stdout);
    watch.start(50);
  });
  return app.exec();
}
