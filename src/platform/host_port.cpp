/*
 * Splits server text into a host and a port; the bracketed form lets an IPv6 address keep its
 * colons.
 */
#include "platform/host_port.h"

#include "text/cp932.h"

namespace kitemail {

std::optional<HostPort> ParseHostPort(std::string_view text, int default_port) {
  text = Trim(text);
  HostPort result;
  std::string_view rest;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    result.host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
  } else {
    const std::size_t colon = text.find(':');
    result.host = std::string(text.substr(0, colon));
    // Unbracketed, the first colon ends the host, so "a:b:c" leaves ":b:c", which the digit check
    // rejects.
    rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
  }
  result.port = default_port;
  if (!rest.empty()) {
    if (rest.front() != ':' || rest.size() == 1) return std::nullopt;
    int port = 0;
    for (char c : rest.substr(1)) {
      // Checking before multiplying bounds the value: "700000" stops at 70000 on its last digit.
      if (c < '0' || c > '9' || port > 65535) return std::nullopt;
      port = port * 10 + (c - '0');
    }
    result.port = port;
  }
  if (result.host.empty() || result.port <= 0 || result.port > 65535) return std::nullopt;
  return result;
}

}  // namespace kitemail
