/*
 * Turns the checker's argument list into CheckOptions, then into the folder and settings path it
 * runs with. ParseCheckOptions reads name and value pairs in any order, and a repeated name keeps
 * its last value. ResolveCheckPaths hands any --folder to ChooseAppFolder; otherwise the shared
 * rule picks the desktop program's folder.
 */
#include "cli/check_options.h"

#include "settings/settings_file.h"

namespace kitemail {
namespace {

// Accepts plain decimal digits only, with no sign or spaces. The nine-digit cap keeps the value
// below one billion, so it cannot overflow. For example, "007" gives 7, while "-1" and "" give
// nullopt.
std::optional<long> WholeNumber(const std::string& text, long minimum) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < minimum) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& args,
                                              std::string& error) {
  CheckOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // A value standing where a name should be is rejected here as an unknown argument.
    if (name != "--folder" && name != "--settings" && name != "--cycles" && name != "--every") {
      error = "unknown argument: " + name;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    // The pre-increment consumes the value, so the loop's own increment lands on the next name.
    const std::string& value = args[++i];
    if (name == "--folder" || name == "--settings") {
      if (value.empty()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      (name == "--folder" ? options.folder : options.settings) = value;
    } else {
      // --cycles must be at least 1, while --every may be 0.
      const std::optional<long> number = WholeNumber(value, name == "--cycles" ? 1 : 0);
      if (!number) {
        error = name + (name == "--cycles" ? " takes a whole number of 1 or more"
                                           : " takes a whole number of seconds");
        return std::nullopt;
      }
      (name == "--cycles" ? options.cycles : options.every) = number;
    }
  }
  return options;
}

std::optional<CheckPaths> ResolveCheckPaths(const CheckOptions& options,
                                            const std::filesystem::path& executable,
                                            const FolderEnvironment& env) {
  std::optional<std::filesystem::path> explicit_folder;
  if (options.folder) explicit_folder = *options.folder;
  const std::optional<AppFolder> chosen =
      ChooseAppFolder(executable, kDesktopBaseName, env, explicit_folder);
  if (!chosen) return std::nullopt;
  CheckPaths paths;
  paths.folder = chosen->folder;
  // Without --settings, only the file name of the desktop program's settings file is kept, so it
  // is read relative to the chosen folder.
  paths.settings = options.settings
                       ? std::filesystem::path(*options.settings)
                       : std::filesystem::path(SettingsFileName(kDesktopBaseName)).filename();
  paths.chosen_by_rule = !options.folder;
  return paths;
}

}  // namespace kitemail
