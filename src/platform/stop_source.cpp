/*
 * Pairs an atomic flag with an eventfd: Request sets both, Reset clears both, and StopSignalled
 * polls the descriptor without emptying it.
 */
#include "platform/stop_source.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kitemail {

StopSource::StopSource() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSource::~StopSource() {
  if (fd_ >= 0) ::close(fd_);
}

void StopSource::Request() noexcept {
  requested_.store(true, std::memory_order_release);
  // Without a descriptor only the flag carries the request.
  if (fd_ < 0) return;
  const std::uint64_t one = 1;
  // The counter only grows; readers poll it and never read it, so it stays readable.
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

void StopSource::Reset() noexcept {
  requested_.store(false, std::memory_order_release);
  if (fd_ < 0) return;
  std::uint64_t count = 0;
  // One read returns the whole counter and sets it to zero, however many Requests came; on an
  // empty counter it fails and is ignored.
  [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
}

bool StopSignalled(int stop_fd) noexcept {
  if (stop_fd < 0) return false;
  pollfd p{stop_fd, POLLIN, 0};
  // A zero timeout makes this a check, never a wait.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace kitemail
