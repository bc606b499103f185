// The numeric address of a host name as text, in either family. The whois rules ask a registry
// again by address when it does not know a relay's host name, and a relay may have only an IPv6
// address.
#pragma once

#include <string>
#include <string_view>

#include "platform/net_limits.h"

namespace kitemail {

// The first address of `host` ("192.0.2.1" or "2001:db8::1"), or empty when it does not resolve
// within the connect time limit or the stop ends the wait.
std::string ResolveAddressText(std::string_view host, const NetLimits& limits);

}  // namespace kitemail
