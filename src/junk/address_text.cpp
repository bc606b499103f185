#include "junk/address_text.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace kitemail {

std::string ResolveAddressText(std::string_view host, const NetLimits& /*limits*/) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  const std::string host_text(host);
  if (::getaddrinfo(host_text.c_str(), nullptr, &hints, &results) != 0 || results == nullptr) {
    return {};
  }
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* address = results->ai_addr;
  if (address->sa_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                sizeof text);
  } else if (address->sa_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                sizeof text);
  }
  ::freeaddrinfo(results);
  return text;
}

}  // namespace kitemail
