// A TCP client socket whose every wait has a time limit. It stands in for the platform's
// blocking socket: connect by host name or numeric address (IPv4 or IPv6), send, receive, shut
// down and close. A timed-out call fails like a broken connection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net_limits.h"

namespace kitemail {

class TcpSocket {
 public:
  explicit TcpSocket(NetLimits limits = kDefaultNetLimits) : limits_(limits) {}
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;

  // Resolves `host` and connects to the first address that answers in time.
  bool Connect(std::string_view host, int port);
  // Sends all of `data`; returns its length, or -1 on failure or time-out.
  long Send(const void* data, std::size_t length);
  // Receives at most `length` bytes: the count (> 0), 0 when the peer closed, -1 on failure or
  // time-out.
  long Receive(void* buffer, std::size_t length);
  void ShutdownSend();
  void Close();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const NetLimits& limits() const { return limits_; }
  // errno of the last failure, or ETIMEDOUT.
  int last_error() const { return last_error_; }

  // Waits until the socket can be read (or written); false on time-out or failure.
  bool WaitReadable(int timeout_ms);
  bool WaitWritable(int timeout_ms);

 private:
  bool ConnectTo(const void* address, unsigned address_length, int family, long long deadline_ms);

  NetLimits limits_;
  int fd_ = -1;
  int last_error_ = 0;
};

// Makes a write to a connection the peer has closed fail with EPIPE instead of ending the
// process. Our own sends ask for that per call; the TLS library's writes cannot, so the TLS
// channel calls this once.
void IgnoreBrokenPipeSignals();

}  // namespace kitemail
