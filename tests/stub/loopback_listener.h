// A listening TCP socket on 127.0.0.1 (or ::1) with a free port, for the test servers.
#pragma once

#include <string>

namespace kitemail::test {

class LoopbackListener {
 public:
  explicit LoopbackListener(bool ipv6 = false);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // The next connection, or -1 after `timeout_ms` without one.
  int Accept(int timeout_ms);

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that was free a moment ago (for servers that bind it themselves).
int FreeLoopbackPort();

// Reads up to and including the next LF; false when the peer closed first.
bool ReadLineFrom(int fd, std::string& line);

}  // namespace kitemail::test
