// The settings file: "Key=value" lines in code page 932, CR LF line ends, no sections, passwords
// scrambled. Accounts are numbered "00" to "07" in their keys.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "settings/account_settings.h"

namespace kitemail {

// The format revision this program writes; older revisions stored passwords differently.
inline constexpr char kSettingsRevision[] = "1.46";

// "./" + base name + ".ini"; the base name "Kitemal" (exactly) uses "./Kitemail.ini".
std::string SettingsFileName(std::string_view executable_base_name);

// The file's bytes for `settings`. NotifyName is written only for a skin board (Notify > 3).
std::string FormatSettings(const Settings& settings);

// Settings from the file's bytes. Unknown keys, lines without "=" after their first character
// and accounts without a user name are skipped, so accounts are numbered again from 0.
Settings ParseSettings(std::string_view bytes);

// Writes the file, replacing the old one only once the new one is complete (owner-only
// permissions). Returns 0, or -1 when it could not be written; the old file then stays.
int SaveSettings(const Settings& settings, const std::filesystem::path& file);

// Reads the file into `settings`. A missing file gives the defaults and no accounts; that is no
// error. Returns 0, or -1 when the file exists but cannot be read (`settings` then holds the
// defaults).
int LoadSettings(const std::filesystem::path& file, Settings& settings);

}  // namespace kitemail
