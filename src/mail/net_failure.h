// Short reasons for failed connections and waits, in words a person can act on.
#pragma once

#include <string>

#include "platform/net_limits.h"

namespace kitemail {

enum class NetPhase { kConnect, kExchange };

// The reason for `error` (an errno value; ECANCELED: the checks were asked to stop, ETIMEDOUT: a
// time limit of `limits` passed) during `phase`: "connection refused", "host not found", "no
// answer within 60 s", ...
std::string NetFailureReason(int error, NetPhase phase, const NetLimits& limits);

}  // namespace kitemail
