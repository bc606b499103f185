// Tasks handed to the owner's thread from other threads, for a front end without an event loop
// of its own (the headless checker). The owner waits on fd() beside whatever else it waits for
// and then runs what was posted.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace kitemail {

class OwnerQueue {
 public:
  OwnerQueue();
  ~OwnerQueue();
  OwnerQueue(const OwnerQueue&) = delete;
  OwnerQueue& operator=(const OwnerQueue&) = delete;

  // Any thread.
  void Post(std::function<void()> task);
  // The owner's thread: runs every task posted so far, in order; returns how many ran.
  int RunPending();
  // Readable while tasks are pending.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace kitemail
