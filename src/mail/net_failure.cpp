#include "mail/net_failure.h"

#include <cerrno>

namespace kitemail {

std::string NetFailureReason(int error, NetPhase phase, const NetLimits& limits) {
  switch (error) {
    case ECANCELED:
      return "stopped";
    case ETIMEDOUT:
      return phase == NetPhase::kConnect
                 ? "no connection within " + std::to_string(limits.connect_ms / 1000) + " s"
                 : "no answer within " + std::to_string(limits.io_ms / 1000) + " s";
    case ECONNREFUSED:
      return "connection refused";
    case EHOSTUNREACH:  // also what the resolver reports for a name that does not resolve
      return phase == NetPhase::kConnect ? "host not found" : "host unreachable";
    case ENETUNREACH:
      return "network unreachable";
    case ECONNRESET:
    case EPIPE:
    case 0:
      return "server closed the connection";
  }
  return phase == NetPhase::kConnect ? "connection failed" : "connection broken";
}

}  // namespace kitemail
