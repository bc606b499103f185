/*
 * Resolves the host with port 0, under the connect time limit and the stop descriptor, and formats
 * the first address found as numeric text.
 */
#include "junk/address_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "platform/resolver.h"

namespace kitemail {

std::string ResolveAddressText(std::string_view host, const NetLimits& limits) {
  const Resolution resolved = ResolveHost(host, 0, limits.connect_ms, limits.stop_fd);
  if (resolved.addresses.empty()) return {};
  const ResolvedAddress& first = resolved.addresses.front();
  // The buffer is zero-filled and sized for the longest IPv6 text, so an address of any other
  // family gives an empty string.
  char text[INET6_ADDRSTRLEN] = {};
  if (first.family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&first.address)->sin6_addr, text,
                sizeof text);
  } else if (first.family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&first.address)->sin_addr, text,
                sizeof text);
  }
  return text;
}

}  // namespace kitemail
