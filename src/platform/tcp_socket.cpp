/*
 * A non-blocking TCP client socket whose waits all go through Wait, bounded by NetLimits and ended
 * early by the stop descriptor. Connect resolves the host and tries each address against one
 * shared deadline; Send and Receive wait for readiness on EAGAIN and retry. Each failure leaves
 * its errno in last_error_. Moves hand fd_ over and leave the source at -1, so only one object
 * closes it.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <utility>

#include "platform/resolver.h"
#include "platform/stop_source.h"

namespace kitemail {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for `events` on `fd` until `timeout_ms` passed or `stop_fd` (-1: none) becomes
// readable; sets errno to ETIMEDOUT or ECANCELED.
bool Wait(int fd, short events, int timeout_ms, int stop_fd) {
  // The deadline is fixed once, so retries after EINTR do not extend the wait.
  const long long deadline = NowMs() + timeout_ms;
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    const long long left = deadline - NowMs();
    if (left <= 0) {
      errno = ETIMEDOUT;
      return false;
    }
    const int r = ::poll(p, stop_fd >= 0 ? 2 : 1, static_cast<int>(left));
    // The stop takes precedence over readiness on the socket.
    if (r > 0 && stop_fd >= 0 && (p[1].revents & POLLIN) != 0) {
      errno = ECANCELED;
      return false;
    }
    if (r > 0) return true;  // readiness, or an error the next call will report
    if (r == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace

TcpSocket::~TcpSocket() {
  Close();
}

TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : limits_(other.limits_), fd_(std::exchange(other.fd_, -1)), last_error_(other.last_error_) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    limits_ = other.limits_;
    fd_ = std::exchange(other.fd_, -1);
    last_error_ = other.last_error_;
  }
  return *this;
}

bool TcpSocket::Connect(std::string_view host, int port) {
  Close();
  // Resolution and every connection attempt share connect_ms: with 20000 ms and a lookup that
  // takes 5000, the addresses share the remaining 15000.
  const long long deadline = NowMs() + limits_.connect_ms;
  const Resolution resolved = ResolveHost(host, port, limits_.connect_ms, limits_.stop_fd);
  if (resolved.error != 0) {
    last_error_ = resolved.error;
    return false;
  }
  bool connected = false;
  for (const ResolvedAddress& a : resolved.addresses) {
    // A stop ends the loop; any other failure moves on to the next address, and last_error_ keeps
    // the error of the last one tried.
    if (connected || last_error_ == ECANCELED) break;
    connected = ConnectTo(&a.address, a.length, a.family, deadline);
  }
  return connected;
}

bool TcpSocket::ConnectTo(const void* address, unsigned address_length, int family,
                          long long deadline_ms) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    last_error_ = errno;
    return false;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  int r = ::connect(fd, static_cast<const sockaddr*>(address), address_length);
  // A non-blocking connect reports EINPROGRESS; once the socket is writable, its outcome is read
  // from SO_ERROR.
  if (r != 0 && errno == EINPROGRESS) {
    const long long left = deadline_ms - NowMs();
    if (left > 0 && Wait(fd, POLLOUT, static_cast<int>(left), limits_.stop_fd)) {
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      r = error == 0 ? 0 : -1;
      errno = error;
    } else if (left <= 0) {
      errno = ETIMEDOUT;
    }
  }
  if (r != 0) {
    last_error_ = errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

long TcpSocket::Send(const void* data, std::size_t length) {
  if (fd_ < 0) return -1;
  // Checked before sending, so a requested stop fails the call even when the socket has room.
  if (StopSignalled(limits_.stop_fd)) {
    last_error_ = ECANCELED;
    return -1;
  }
  const auto* p = static_cast<const char*>(data);
  std::size_t sent = 0;
  while (sent < length) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE instead of SIGPIPE.
    const ssize_t n = ::send(fd_, p + sent, length - sent, MSG_NOSIGNAL);
    if (n >= 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    // Each wait gets the full io_ms, so the limit applies per wait, not to the whole Send.
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(limits_.io_ms)) continue;
    last_error_ = errno;
    return -1;
  }
  // Only a complete send returns a length; anything less is reported as -1.
  return static_cast<long>(length);
}

long TcpSocket::Receive(void* buffer, std::size_t length) {
  if (fd_ < 0) return -1;
  if (StopSignalled(limits_.stop_fd)) {
    last_error_ = ECANCELED;
    return -1;
  }
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, length, 0);
    // Zero means the peer closed the connection.
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitReadable(limits_.io_ms)) continue;
    last_error_ = errno;
    return -1;
  }
}

bool TcpSocket::WaitReadable(int timeout_ms) {
  if (Wait(fd_, POLLIN, timeout_ms, limits_.stop_fd)) return true;
  last_error_ = errno;
  return false;
}

bool TcpSocket::WaitWritable(int timeout_ms) {
  if (Wait(fd_, POLLOUT, timeout_ms, limits_.stop_fd)) return true;
  last_error_ = errno;
  return false;
}

void TcpSocket::ShutdownSend() {
  // Half-closes: the peer sees end of data, while receiving still works.
  if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void TcpSocket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void IgnoreBrokenPipeSignals() {
  static std::once_flag once;
  // call_once sets the handler once, even when several threads call this.
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace kitemail
