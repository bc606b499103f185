// "name", "name:port" or "[IPv6 address]:port", as configuration files and URLs write a server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kitemail {

struct HostPort {
  std::string host;  // without brackets
  int port = 0;
};

// The host and port of `text` (surrounding white space ignored), `default_port` when it names
// none. Nullopt for an empty host, a port that is not 1-65535, or an unclosed bracket.
std::optional<HostPort> ParseHostPort(std::string_view text, int default_port);

}  // namespace kitemail
