/*
 * Tests ParseHostPort with 43 as the default port. Surrounding spaces and a trailing carriage
 * return are trimmed, and an IPv6 address may be bracketed with an optional port after it. The
 * port must be all digits from 1 to 65535, and an empty host, an empty port or an unclosed bracket
 * gives no result.
 */
#include "platform/host_port.h"

#include <gtest/gtest.h>

namespace kitemail {
namespace {

TEST(HostPort, ParsesNamesPortsAndBracketedAddresses) {
  struct Case {
    std::string text;
    std::optional<std::pair<std::string, int>> expected;
  };
  const Case cases[] = {
      {"whois.apnic.net", std::make_pair("whois.apnic.net", 43)},
      {" 127.0.0.1:4301 \r", std::make_pair("127.0.0.1", 4301)},
      {"[::1]:4302", std::make_pair("::1", 4302)},
      {"[::1]", std::make_pair("::1", 43)},
      {"host:", std::nullopt},
      {"host:0", std::nullopt},
      {"host:65536", std::nullopt},
      {"host:12x", std::nullopt},
      {":80", std::nullopt},
      {"[::1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // 43 is the port returned when the text gives none, as in "whois.apnic.net" and "[::1]".
    const std::optional<HostPort> parsed = ParseHostPort(c.text, 43);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (parsed) {
      EXPECT_EQ(parsed->host, c.expected->first) << c.text;
      EXPECT_EQ(parsed->port, c.expected->second) << c.text;
    }
  }
}

}  // namespace
}  // namespace kitemail
