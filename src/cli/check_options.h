// The command line of kitemail-check:
//   kitemail-check [--folder DIR] [--settings FILE] [--cycles N] [--every SECONDS]
// Without --folder and --settings the checker reads the desktop program's folder and settings
// file, chosen by the same rule (app_folder.h), so that both programs share them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_folder.h"

namespace kitemail {

// The desktop program's base name, whose folder and settings file the checker shares.
inline constexpr char kDesktopBaseName[] = "kitemail";

struct CheckOptions {
  std::optional<std::string> folder;    // none: the desktop program's application folder
  std::optional<std::string> settings;  // relative to the folder; none: the desktop program's
  std::optional<long> cycles;           // none: until SIGINT or SIGTERM
  std::optional<long> every;            // seconds; none: Interval minutes
};

struct CheckPaths {
  std::filesystem::path folder;
  std::filesystem::path settings;  // relative to the folder, or absolute
  bool chosen_by_rule = false;     // no --folder: the folder may have to be created
};

inline constexpr char kCheckUsage[] =
    "usage: kitemail-check [--folder DIR] [--settings FILE] [--cycles N] [--every SECONDS]";

// The options, or nullopt with `error` set.
std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& args,
                                              std::string& error);

// The folder and settings file for `options`, the checker at `executable` sitting beside the
// desktop program (a portable copy holds "kitemail.ini" in that folder). nullopt when there is
// no --folder, no portable copy and no home folder.
std::optional<CheckPaths> ResolveCheckPaths(const CheckOptions& options,
                                            const std::filesystem::path& executable,
                                            const FolderEnvironment& env);

}  // namespace kitemail
