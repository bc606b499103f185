/*
 * Plays the script on a thread started by the constructor. The thread accepts one connection
 * within 10 s and sends the greeting step. Before each later step it reads one line, and it
 * records every line under mutex_. received() and the destructor join the thread, so the recorded
 * lines are read only after the script has ended.
 */
#include "stub/scripted_pop3_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace kitemail::test {

// thread_ is declared last, so listener_, steps_ and end_ are built before Serve starts.
ScriptedPop3Server::ScriptedPop3Server(std::vector<ScriptStep> steps, ScriptEnd end)
    : steps_(std::move(steps)), end_(end), thread_([this] { Serve(); }) {}

ScriptedPop3Server::~ScriptedPop3Server() {
  WaitUntilDone();
}

void ScriptedPop3Server::WaitUntilDone() {
  if (thread_.joinable()) thread_.join();
}

// Joining first means the copy holds every line, because the thread is gone.
std::vector<std::string> ScriptedPop3Server::received() {
  WaitUntilDone();
  std::lock_guard lock(mutex_);
  return received_;
}

void ScriptedPop3Server::Serve() {
  const int fd = listener_.Accept(10000);
  // With no client within 10 s the thread ends, and received() stays empty.
  if (fd < 0) return;
  auto send_step = [fd](const ScriptStep& step) {
    for (const std::string& reply : step.replies) {
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // separate segments
    }
  };
  std::string line;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (i > 0) {
      // If the client closes before its next command, the rest of the script is skipped.
      if (!ReadLineFrom(fd, line)) break;
      std::lock_guard lock(mutex_);
      received_.push_back(line);
    }
    send_step(steps_[i]);
  }
  if (end_ == ScriptEnd::kReadUntilClosed) {
    while (ReadLineFrom(fd, line)) {
      std::lock_guard lock(mutex_);
      received_.push_back(line);
    }
  }
  ::close(fd);
}

}  // namespace kitemail::test
