/*
 * Decides which folder the program keeps its settings in, and creates folders that only their
 * owner can reach. ProcessFolderEnvironment reads XDG_CONFIG_HOME and HOME, falling back to the
 * password database for the home. ConfigHome turns these into a config folder. ChooseAppFolder
 * prefers an explicit folder, then the executable's own folder when the settings file is already
 * there, then the config folder plus the base name.
 */
#include "platform/app_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "settings/settings_file.h"

namespace kitemail {

namespace fs = std::filesystem;

std::string ExecutableBaseName(const fs::path& executable) {
  return executable.stem().string();
}

FolderEnvironment ProcessFolderEnvironment() {
  FolderEnvironment env;
  if (const char* value = std::getenv("XDG_CONFIG_HOME")) env.xdg_config_home = value;
  if (const char* value = std::getenv("HOME")) env.home = value;
  // An unset or empty HOME is looked up by user id; a failed lookup leaves home empty.
  if (env.home.empty()) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      env.home = found->pw_dir;
    }
  }
  return env;
}

std::optional<fs::path> ConfigHome(const FolderEnvironment& env) {
  // A relative value is to be ignored: it would depend on the current directory.
  const fs::path xdg(env.xdg_config_home);
  if (xdg.is_absolute()) return xdg;
  const fs::path home(env.home);
  // Example: a relative XDG_CONFIG_HOME with HOME "/home/u" gives "/home/u/.config".
  if (home.is_absolute()) return home / ".config";
  return std::nullopt;
}

std::optional<AppFolder> ChooseAppFolder(const fs::path& executable, std::string_view base_name,
                                         const FolderEnvironment& env,
                                         const std::optional<fs::path>& explicit_folder) {
  if (explicit_folder) return AppFolder{*explicit_folder, false};
  const fs::path own_folder = executable.parent_path();
  std::error_code ec;
  // filename() keeps only the last component of the settings file name.
  const fs::path settings_name = fs::path(SettingsFileName(base_name)).filename();
  // An error in the check counts as no file; true marks the folder found beside the executable.
  if (!own_folder.empty() && fs::is_regular_file(own_folder / settings_name, ec)) {
    return AppFolder{own_folder, true};
  }
  const auto config_home = ConfigHome(env);
  if (!config_home) return std::nullopt;
  return AppFolder{*config_home / std::string(base_name), false};
}

bool CreateOwnerOnlyFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  const fs::path parent = folder.parent_path();
  // Parents are made first; parent != folder stops the recursion at a root, whose parent is
  // itself.
  if (!parent.empty() && parent != folder && !CreateOwnerOnlyFolder(parent)) return false;
  // An existing entry is accepted here; the check below still fails if it is not a directory.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return fs::is_directory(folder, ec);
}

fs::path CurrentExecutablePath() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  // An empty path when the link cannot be read.
  return ec ? fs::path() : path;
}

}  // namespace kitemail
