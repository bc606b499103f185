// Running a program of ours as a separate process, as a user or a script would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kitemail::test {

struct ProcessResult {
  int exit_code = -1;  // -1: killed by a signal or still running at the time limit
  std::string out;
  std::string err;
};

// Stops the daemon whose process id `pid_file` holds (SIGTERM) and waits, at most 5 s, until it
// has exited. An exited daemon waiting to be reaped by whoever adopted it counts as stopped.
void StopDaemon(const std::string& pid_file);

// Runs `argv` to its end (at most `timeout_ms`), collecting its output.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeout_ms = 60000);

// A running process whose standard output goes to a file; Wait collects it.
class Process {
 public:
  explicit Process(const std::vector<std::string>& argv);
  ~Process();
  pid_t pid() const { return pid_; }
  // Standard output so far.
  std::string Output() const;
  ProcessResult Wait(int timeout_ms = 60000);

 private:
  pid_t pid_ = -1;
  std::string out_file_, err_file_;
};

}  // namespace kitemail::test
