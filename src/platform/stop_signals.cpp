#include "platform/stop_signals.h"

#include <signal.h>

#include <cerrno>
#include <ctime>

namespace kitemail {
namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool WaitForStopSignal(long seconds) {
  const sigset_t set = StopSet();
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += seconds < 0 ? 0 : seconds;
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1'000'000'000;
      --left.tv_sec;
    }
    if (left.tv_sec < 0) left = {0, 0};
    if (sigtimedwait(&set, nullptr, &left) > 0) return true;
    if (errno == EAGAIN) return false;  // the time is up
    if (errno != EINTR) return false;
  }
}

}  // namespace kitemail
