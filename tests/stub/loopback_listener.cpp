/*
 * Opens a TCP listening socket on the IPv4 or IPv6 loopback address, lets the kernel choose the
 * port and reads that port back, then hands out accepted connections with a poll-based time limit.
 * FreeLoopbackPort uses a short-lived listener only to learn a port. ReadLineFrom reads a socket
 * one byte at a time.
 */
#include "stub/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kitemail::test {

LoopbackListener::LoopbackListener(bool ipv6) {
  fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_storage address{};
  socklen_t length = 0;
  if (ipv6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    in6->sin6_family = AF_INET6;
    in6->sin6_addr = in6addr_loopback;
    length = sizeof *in6;
  } else {
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *in;
  }
  // A backlog of 16 lets several client connects queue up before Accept is called; a bind or
  // listen failure throws.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

LoopbackListener::~LoopbackListener() {
  ::close(fd_);
}

int LoopbackListener::Accept(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  // Both a timeout (0) and a poll error (negative) give -1 without calling accept.
  if (::poll(&p, 1, timeout_ms) <= 0) return -1;
  return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

int FreeLoopbackPort() {
  // The listener closes on return, so the port stays free only until something else binds it.
  LoopbackListener listener;
  return listener.port();
}

bool ReadLineFrom(int fd, std::string& line) {
  line.clear();
  char c;
  // Reading one byte per recv takes nothing past the LF from the socket. A close (0) or an error
  // ends the loop with false, and the partial line stays in `line`.
  while (::recv(fd, &c, 1, 0) == 1) {
    line.push_back(c);
    if (c == '\n') return true;
  }
  return false;
}

}  // namespace kitemail::test
