// SIGINT and SIGTERM as a request to stop. The signals are blocked in every thread and taken
// through a descriptor, so the owner's thread sees them among its other waits and can stop a
// running check at once.
#pragma once

namespace kitemail {

// Blocks SIGINT and SIGTERM in this thread and every thread it starts later.
void BlockStopSignals();

// A descriptor that becomes readable when SIGINT or SIGTERM arrives (the signals must be
// blocked); -1 on failure. The caller closes it.
int OpenStopSignalFd();

// Waits up to `timeout_ms` (-1: no limit) for a stop signal on `signal_fd` or for `other_fd`
// (-1: none) to become readable. Returns 1 for a stop signal (taken), 2 when `other_fd` is
// readable, 0 when the time is up.
int WaitForStopOr(int signal_fd, int other_fd, long long timeout_ms);

}  // namespace kitemail
