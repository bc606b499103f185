// Where the program keeps its settings file, Conf/, Skins/ and Icons/: the application folder.
//
//  - `--folder DIR` given: that folder.
//  - The executable's folder holds "<base name>.ini": that folder (a portable copy).
//  - Otherwise "$XDG_CONFIG_HOME/<base name>", or "~/.config/<base name>" when XDG_CONFIG_HOME is
//    unset, empty or not absolute; created owner-only on first start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kitemail {

// The executable's file name without folder and extension: "kitemail" for /usr/bin/kitemail.
std::string ExecutableBaseName(const std::filesystem::path& executable);

// The environment values the folder rule reads; unset is empty.
struct FolderEnvironment {
  std::string xdg_config_home;
  std::string home;
};

// The environment of this process. HOME falls back to the user database's home folder.
FolderEnvironment ProcessFolderEnvironment();

// The folder for per-user configuration: $XDG_CONFIG_HOME when it is absolute, else
// "$HOME/.config"; nullopt when neither gives an absolute path.
std::optional<std::filesystem::path> ConfigHome(const FolderEnvironment& env);

struct AppFolder {
  std::filesystem::path folder;
  bool portable = false;  // the executable's own folder
};

// The application folder for `executable` (an absolute path) under the rule above, or nullopt
// when no explicit folder is given, the copy is not portable and no home folder is known. Looks
// at the file system only to see whether the portable settings file is there.
std::optional<AppFolder> ChooseAppFolder(
    const std::filesystem::path& executable, std::string_view base_name,
    const FolderEnvironment& env, const std::optional<std::filesystem::path>& explicit_folder);

// Creates `folder` and any missing folder above it with mode 0700; an existing folder keeps its
// mode. Returns false when the folder is not there afterwards.
bool CreateOwnerOnlyFolder(const std::filesystem::path& folder);

// The absolute path of the running executable, empty when the system does not say.
std::filesystem::path CurrentExecutablePath();

}  // namespace kitemail
