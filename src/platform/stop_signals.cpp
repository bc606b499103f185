/*
 * Turns SIGINT and SIGTERM into a readable descriptor: once BlockStopSignals has blocked them,
 * OpenStopSignalFd reports them through signalfd and WaitForStopOr polls that descriptor beside
 * another one.
 */
#include "platform/stop_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace kitemail {
namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int OpenStopSignalFd() {
  const sigset_t set = StopSet();
  return ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int WaitForStopOr(int signal_fd, int other_fd, long long timeout_ms) {
  // A negative timeout gives a deadline of -1, which poll takes as no limit.
  const long long deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
  for (;;) {
    pollfd fds[2] = {{signal_fd, POLLIN, 0}, {other_fd, POLLIN, 0}};
    long long left = -1;
    if (deadline >= 0) {
      left = deadline - NowMs();
      // An expired deadline still makes one poll that does not wait.
      if (left < 0) left = 0;
    }
    const int r = ::poll(fds, 2, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    // A failing poll is reported as time up.
    if (r < 0) return 0;
    if ((fds[0].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      // Reading takes the signal, so the next wait does not see it again.
      [[maybe_unused]] const ssize_t n = ::read(signal_fd, &info, sizeof info);
      return 1;
    }
    if ((fds[1].revents & POLLIN) != 0) return 2;
    if (r == 0) return 0;
  }
}

}  // namespace kitemail
