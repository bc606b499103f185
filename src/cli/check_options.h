// The command line of kitemail-check:
//   kitemail-check [--folder DIR] [--settings FILE] [--cycles N] [--every SECONDS]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kitemail {

struct CheckOptions {
  std::string folder = ".";               // the application folder
  std::string settings = "Kitemail.ini";  // relative to the folder
  std::optional<long> cycles;             // none: until SIGINT or SIGTERM
  std::optional<long> every;              // seconds; none: Interval minutes
};

inline constexpr char kCheckUsage[] =
    "usage: kitemail-check [--folder DIR] [--settings FILE] [--cycles N] [--every SECONDS]";

// The options, or nullopt with `error` set.
std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& args,
                                              std::string& error);

}  // namespace kitemail
