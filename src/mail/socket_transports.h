// The real transports: a plain TCP connection, or the TLS channel.
#pragma once

#include <memory>

#include "mail/transport.h"
#include "platform/net_limits.h"

namespace kitemail {

std::unique_ptr<Transport> MakeSocketTransport(bool ssl, const NetLimits& limits);

}  // namespace kitemail
