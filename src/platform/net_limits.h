// Time limits of every network wait, in one place, and the stop that ends any of them at once.
// A server that goes silent must never hold a check for longer than these.
#pragma once

namespace kitemail {

struct NetLimits {
  int connect_ms = 20'000;  // name resolution included; each address tried shares this budget
  int io_ms = 60'000;       // each single send or receive
  // A descriptor that becomes readable when the program asks the checks to stop (see
  // StopSource); -1 for none. A wait it ends fails with ECANCELED.
  int stop_fd = -1;
};

inline constexpr NetLimits kDefaultNetLimits{};

}  // namespace kitemail
