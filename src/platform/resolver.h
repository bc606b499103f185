// Name resolution with a time limit and a stop. The system resolver has no limit of its own, so
// it runs on a helper thread of its own while the caller waits on the deadline and the stop; a
// lookup that outlives its caller finishes in the background and is thrown away.
#pragma once

#include <sys/socket.h>

#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

struct ResolvedAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = 0;
};

struct Resolution {
  std::vector<ResolvedAddress> addresses;  // in the resolver's order; empty on failure
  int error = 0;                           // 0, EHOSTUNREACH (no such host), ETIMEDOUT or ECANCELED
};

// Resolves `host` (a name, or a numeric IPv4 or IPv6 address) for TCP to `port`, in both
// families. Gives up after `timeout_ms` or when `stop_fd` (-1 for none) becomes readable.
Resolution ResolveHost(std::string_view host, int port, int timeout_ms, int stop_fd);

// The first address of `host` as text ("192.0.2.1" or "2001:db8::1"), or empty when it does not
// resolve within `timeout_ms` or the stop ends the wait.
std::string ResolveAddressText(std::string_view host, int timeout_ms, int stop_fd);

}  // namespace kitemail
