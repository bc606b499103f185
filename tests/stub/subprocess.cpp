/*
 * Starts programs with posix_spawn, with standard input from /dev/null and standard output and
 * error sent to temporary files. It then polls waitpid until the program exits or a deadline
 * passes, and reads both files into a ProcessResult. StopDaemon sends SIGTERM to the pid in a pid
 * file and polls until that process is gone or a zombie. The Process destructor kills and reaps a
 * process that is still running, and deletes its two files.
 */
#include "stub/subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace kitemail::test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempName(const char* what) {
  // The pid keeps file names apart between test processes, and the counter keeps them apart within
  // one process.
  static int serial = 0;
  return "/tmp/kitemail-proc-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "." +
         what;
}

bool Exited(pid_t pid) {
  // Signal 0 only checks that the pid exists; a failure means the process is gone.
  if (::kill(pid, 0) != 0) return true;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // A Z in the State line means the process has exited but has not been reaped. A missing status
    // file or State line also counts as exited.
    if (line.rfind("State:", 0) == 0) return line.find('Z') != std::string::npos;
  }
  return true;
}

}  // namespace

void StopDaemon(const std::string& pid_file) {
  std::ifstream in(pid_file);
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0) return;
  ::kill(pid, SIGTERM);
  // 200 polls 25 ms apart give the 5 s limit.
  for (int i = 0; i < 200 && !Exited(pid); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

Process::Process(const std::vector<std::string>& argv)
    : out_file_(TempName("out")), err_file_(TempName("err")) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // args[0] is taken as a path, because posix_spawn does not search PATH. On failure pid_ is -1,
  // so Wait skips its loop and returns exit_code -1.
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::unlink(out_file_.c_str());
  ::unlink(err_file_.c_str());
}

std::string Process::Output() const {
  return ReadFile(out_file_);
}

ProcessResult Process::Wait(int timeout_ms) {
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (pid_ > 0) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A death by signal gives -1. Running past the deadline also gives -1, because exit_code
      // keeps its default.
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
      break;
    }
    // Past the deadline the process keeps running and pid_ stays set, so the destructor kills and
    // reaps it.
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.out = ReadFile(out_file_);
  result.err = ReadFile(err_file_);
  return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeout_ms) {
  Process process(argv);
  return process.Wait(timeout_ms);
}

}  // namespace kitemail::test
