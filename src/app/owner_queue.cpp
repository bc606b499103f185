/*
 * Hands tasks from any thread to the owner's thread: Post queues a task under the mutex and adds
 * one to an eventfd counter, and RunPending clears the counter and runs a swapped-out batch.
 */
#include "app/owner_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kitemail {

OwnerQueue::OwnerQueue() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

OwnerQueue::~OwnerQueue() {
  if (fd_ >= 0) ::close(fd_);
}

void OwnerQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

int OwnerQueue::RunPending() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
  }
  // Tasks run outside the lock, so a task may Post again; that task waits for the next call.
  for (auto& task : tasks) task();
  return static_cast<int>(tasks.size());
}

}  // namespace kitemail
