/*
 * Answers whois queries from a background thread on a loopback listener. The first line of each
 * connection is recorded in queries_ under mutex_. The connection is then answered through
 * answer_, or held silently until the client leaves or the server stops. Setting stop_ and joining
 * ends the loop.
 */
#include "stub/fake_whois_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kitemail::test {

FakeWhoisServer::FakeWhoisServer(Answer answer, bool ipv6)
    : listener_(ipv6), answer_(std::move(answer)), thread_([this] { Serve(); }) {}

FakeWhoisServer::~FakeWhoisServer() {
  stop_ = true;
  thread_.join();
}

std::vector<std::string> FakeWhoisServer::queries() {
  std::lock_guard lock(mutex_);
  return queries_;
}

void FakeWhoisServer::Serve() {
  while (!stop_) {
    const int fd = listener_.Accept(50);
    if (fd < 0) continue;
    std::string line;
    if (ReadLineFrom(fd, line)) {
      {
        std::lock_guard lock(mutex_);
        queries_.push_back(line);
      }
      if (answer_) {
        // The recorded query keeps its line end, but the function gets it without the last three
        // characters. After sending, the socket is closed below, which ends the answer.
        const std::string reply = answer_(line.substr(0, line.size() - 3));  // without " \r\n"
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      } else {
        pollfd p{fd, POLLIN, 0};  // silent: wait until the client gives up
        while (!stop_ && ::poll(&p, 1, 50) == 0) {
        }
      }
    }
    ::close(fd);
  }
}

}  // namespace kitemail::test
