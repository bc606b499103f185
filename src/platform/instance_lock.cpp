#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kitemail {

// Closing fd_ releases the flock.
InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

// The lock stays held through fd_ for the life of the object.
InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& lock_file) {
  const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::kUnavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // EWOULDBLOCK means another open file holds the lock; any other error means no lock can be had
    // here.
    return error == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kAcquired;
}

}  // namespace kitemail
