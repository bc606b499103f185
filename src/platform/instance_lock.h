// One running instance per settings file: an exclusive lock on a file beside it, held for the
// life of the process and released by the system even when the process dies.
#pragma once

#include <filesystem>

namespace kitemail {

class InstanceLock {
 public:
  enum class Result { kAcquired, kHeldElsewhere, kUnavailable };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // kUnavailable when the lock file cannot be created at all (a read-only folder).
  Result Acquire(const std::filesystem::path& lock_file);

 private:
  int fd_ = -1;
};

}  // namespace kitemail
