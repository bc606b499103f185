// Time limits of every network wait, in one place. A server that goes silent must never hold a
// check for longer than these.
#pragma once

namespace kitemail {

struct NetLimits {
  int connect_ms = 20'000;  // name resolution excluded; each address tried shares this budget
  int io_ms = 60'000;       // each single send or receive
};

inline constexpr NetLimits kDefaultNetLimits{};

}  // namespace kitemail
