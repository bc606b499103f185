/*
 * Tests TcpSocket and the resolver without outside network access. Ipv6Listener binds an ephemeral
 * port on ::1 and serves one reply from a thread, so the socket can be checked over IPv6 by
 * address. Other tests cover a refused connection, the resolving of numeric addresses and
 * localhost, and a stop that is already signalled, which makes ResolveHost return ECANCELED at
 * once.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/resolver.h"
#include "platform/stop_source.h"

namespace kitemail {
namespace {

// A listener on ::1 that accepts one connection and writes `reply` to it.
class Ipv6Listener {
 public:
  // The port is left zero, so the kernel picks a free one and getsockname reads it back into
  // port_.
  explicit Ipv6Listener(std::string reply) {
    fd_ = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    usable_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 1) == 0;
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin6_port);
    if (usable_) {
      // reply is captured by value, so the thread does not depend on the constructor's argument
      // after the constructor returns.
      thread_ = std::thread([this, reply] {
        const int client = ::accept(fd_, nullptr, nullptr);
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
      });
    }
  }
  // The thread is joined before the socket closes, so the accept thread finishes with fd_ before
  // it is released.
  ~Ipv6Listener() {
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  bool usable() const { return usable_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool usable_ = false;
  std::thread thread_;
};

TEST(TcpSocket, ConnectsOverIpv6ByAddress) {
  Ipv6Listener listener("+OK v6\r\n");
  if (!listener.usable()) GTEST_SKIP() << "no IPv6 loopback here";
  TcpSocket socket(NetLimits{2000, 2000});
  ASSERT_TRUE(socket.Connect("::1", listener.port()));
  char buffer[32];
  const long n = socket.Receive(buffer, sizeof buffer);
  // n is clamped at zero, so a failed Receive that returns -1 cannot become a huge string length.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max(n, 0L))), "+OK v6\r\n");
  // After the listener closes its side, Receive returns 0 instead of an error.
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 0) << "the peer closed";
}

// Names are looked up only where no resolver is asked: numeric addresses and localhost.
TEST(TcpSocket, RefusedConnectionsFail) {
  TcpSocket socket(NetLimits{2000, 2000});
  // Nothing is expected to listen on loopback port 1, so the connect is refused, and the socket
  // then refuses to send.
  EXPECT_FALSE(socket.Connect("127.0.0.1", 1));
  EXPECT_EQ(socket.Send("x", 1), -1) << "not connected";
}

TEST(Resolver, NumericAddressesOfBothFamiliesAndLocalhost) {
  EXPECT_EQ(ResolveAddressText("127.0.0.1", 2000, -1), "127.0.0.1");
  EXPECT_EQ(ResolveAddressText("::1", 2000, -1), "::1");
  const std::string local = ResolveAddressText("localhost", 2000, -1);
  EXPECT_TRUE(local == "127.0.0.1" || local == "::1") << local;
  EXPECT_EQ(ResolveAddressText("no-such-host.invalid", 2000, -1), "");
}

TEST(Resolver, AStopEndsTheWaitAtOnce) {
  StopSource stop;
  // The stop is signalled before the call, so ResolveHost must return without waiting for the
  // lookup.
  stop.Request();
  const Resolution r = ResolveHost("no-such-host.invalid", 25, 2000, stop.fd());
  EXPECT_TRUE(r.addresses.empty());
  EXPECT_EQ(r.error, ECANCELED);
  // ResolveHost does not consume the signal; only Reset clears it.
  EXPECT_TRUE(StopSignalled(stop.fd()));
  stop.Reset();
  EXPECT_FALSE(StopSignalled(stop.fd())) << "taken back for the next cycle";
}

}  // namespace
}  // namespace kitemail
