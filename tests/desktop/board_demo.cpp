// board_demo: shows one notification board on the real display and exits when it has gone, for
// the end-to-end test, the screenshots and the timing figures.
//
//   board_demo [--skin NAME|FILE] [--line RRGGBBtext]... [--on-top] [--times SHOW,STAY,HIDE]
//
// Lines are given in UTF-8 and shown as the program's code page 932 text. On stdout it prints
//   frame MS X Y W H      each time the board moves or changes size (MS since the show)
//   out X Y W H           once, shortly after the board stands fully out
//   done frames=N expected=N appear_ms=N run_ms=N cpu_ms=N
// where expected is the number of 5-pixel steps in and out, appear_ms the time the last step out
// came after the show (due at 20 ms per step), and cpu_ms the process's CPU time for the run.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <string>

#include "desktop/board_window.h"
#include "desktop/qt_text.h"
#include "notify/board_list.h"

namespace {

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Watches the board's moves and resizes and reports them.
class Watcher : public QObject {
 public:
  explicit Watcher(kitemail::BoardWindow& board) : board_(board) {}

  void Start() {
    cpu_start_ = CpuMs();
    clock_.start();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Hide) return false;
    if (type == QEvent::Hide) {
      // The last step leaves 0 pixels out, which hides the window; the board counts as hidden
      // from the tick after.
      WaitUntilHidden();
      return false;
    }
    const QRect g = board_.geometry();
    if (g == last_) return false;
    last_ = g;
    const qint64 ms = clock_.elapsed();
    std::printf("frame %lld %d %d %d %d\n", static_cast<long long>(ms), g.x(), g.y(), g.width(),
                g.height());
    if (g.size() == board_.skin().size() && !reported_out_) {
      reported_out_ = true;
      appear_ms_ = ms;
      QTimer::singleShot(50, this, [this] {
        const QRect out = board_.geometry();
        std::printf("out %d %d %d %d\n", out.x(), out.y(), out.width(), out.height());
        std::fflush(stdout);
      });
    }
    std::fflush(stdout);
    return false;
  }

 private:
  void WaitUntilHidden() {
    if (board_.GetState() != kitemail::Board::kHidden) {
      QTimer::singleShot(5, this, [this] { WaitUntilHidden(); });
      return;
    }
    Finish();
  }

  void Finish() {
    const auto run_ms = clock_.elapsed();
    const double cpu_ms = CpuMs() - cpu_start_;
    const auto b = board_.skin().size();
    const bool sideways = last_.height() == b.height() && last_.width() < b.width();
    const int size = sideways ? b.width() : b.height();
    const int steps = (size + 4) / 5;
    std::printf("done frames=%d expected=%d appear_ms=%lld run_ms=%lld cpu_ms=%.1f\n",
                board_.frames(), 2 * steps, static_cast<long long>(appear_ms_),
                static_cast<long long>(run_ms), cpu_ms);
    std::fflush(stdout);
    QCoreApplication::quit();
  }

  kitemail::BoardWindow& board_;
  QElapsedTimer clock_;
  QRect last_;
  bool reported_out_ = false;
  qint64 appear_ms_ = -1;
  double cpu_start_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Q_INIT_RESOURCE(kitemail);
  QApplication app(argc, argv);
  std::string skin = "LeathercBoard";
  std::string text;
  bool on_top = false;
  unsigned show_ms = 500, stay_ms = 3000, hide_ms = 500;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--skin" && has_value) {
      skin = QFile::encodeName(args[++i]).toStdString();
    } else if (arg == "--line" && has_value) {
      if (!text.empty()) text += '\n';
      text += kitemail::ToCp932(args[++i]);
    } else if (arg == "--on-top") {
      on_top = true;
    } else if (arg == "--times" && has_value) {
      const QStringList times = args[++i].split(',');
      if (times.size() == 3) {
        show_ms = times[0].toUInt();
        stay_ms = times[1].toUInt();
        hide_ms = times[2].toUInt();
      }
    } else {
      std::fprintf(stderr,
                   "usage: board_demo [--skin NAME|FILE] [--line RRGGBBtext]... [--on-top] "
                   "[--times SHOW,STAY,HIDE]\n");
      return 2;
    }
  }

  kitemail::BoardWindow board;
  kitemail::BoardListItem item{skin, "", 'W'};
  if (skin.find('/') != std::string::npos || skin.find('.') != std::string::npos) {
    if (auto from_file = kitemail::SkinBoardItem(skin)) item = *from_file;
  }
  if (!board.SetSkin(item)) {
    std::fprintf(stderr, "board_demo: cannot load skin %s\n", skin.c_str());
    return 1;
  }
  Watcher watcher(board);
  board.installEventFilter(&watcher);
  board.SetClickHandler([] {
    std::printf("click\n");
    std::fflush(stdout);
  });
  watcher.Start();
  board.ShowBoard(text, on_top ? 1 : 0, show_ms, stay_ms, hide_ms);
  return app.exec();
}
