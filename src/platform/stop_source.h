// A request to stop that reaches every network wait at once: a file descriptor that becomes
// readable when the stop is requested. Sockets put it in their poll set beside their own, so a
// silent server never holds a stopping program for the length of a time limit.
#pragma once

#include <atomic>

namespace kitemail {

class StopSource {
 public:
  StopSource();
  ~StopSource();
  StopSource(const StopSource&) = delete;
  StopSource& operator=(const StopSource&) = delete;

  // Safe from any thread and from a signal handler; idempotent.
  void Request() noexcept;
  // Takes the request back, for the next run; call only while nothing waits on fd().
  void Reset() noexcept;
  bool requested() const noexcept { return requested_.load(std::memory_order_acquire); }
  // Readable once Request() was called; -1 when no descriptor could be made (then only
  // requested() tells).
  int fd() const noexcept { return fd_; }

 private:
  int fd_ = -1;
  std::atomic<bool> requested_{false};
};

// Whether the stop descriptor `stop_fd` (-1: none) has been signalled, without waiting.
bool StopSignalled(int stop_fd) noexcept;

}  // namespace kitemail
