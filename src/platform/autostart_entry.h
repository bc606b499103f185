// The start-up entry: a desktop entry in the user's autostart folder that starts the program when
// the user logs in. Its menu check mark shows whether it exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kitemail {

// "<base name>.desktop"; the base name "Kitemal" (a misspelt copy) gets "Kitemail.desktop".
std::string AutostartEntryFileName(std::string_view base_name);

// "<config home>/autostart/<file name>".
std::filesystem::path AutostartEntryPath(const std::filesystem::path& config_home,
                                         std::string_view base_name);

// `argument` as one argument of an Exec key: in double quotes with '"', '`', '$' and '\' escaped
// by a backslash and '%' doubled, then with the desktop file's own string escapes applied (a
// backslash is written twice; tab, line feed and carriage return as \t, \n, \r).
std::string DesktopExecArgument(std::string_view argument);

// The whole entry (UTF-8): Type=Application, Name=メールチェッカー, Exec with `executable`,
// Icon=kitemail.
std::string AutostartEntryText(const std::filesystem::path& executable);

// The program that the Exec key of the entry's text starts (its first argument, unescaped and
// unquoted), or nullopt when there is none.
std::optional<std::string> ExecTarget(std::string_view entry_text);

// The entry is there and the program it starts exists. An entry left behind by a program that
// has since been moved or removed counts as absent.
bool AutostartEntryExists(const std::filesystem::path& entry_path);

// Writes the entry for `executable` (creating the autostart folder); false on failure.
bool CreateAutostartEntry(const std::filesystem::path& entry_path,
                          const std::filesystem::path& executable);

// Removes the entry; false when it was there and could not be removed.
bool DeleteAutostartEntry(const std::filesystem::path& entry_path);

}  // namespace kitemail
