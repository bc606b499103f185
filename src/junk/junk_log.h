// The junk log: one line per message judged junk, in "Conf/junklog.txt" of the application
// folder, with one older generation in "Conf/junklog_back.txt".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kitemail {

inline constexpr char kJunkLogPath[] = "Conf/junklog.txt";
inline constexpr char kJunkLogBackupPath[] = "Conf/junklog_back.txt";
// A log that grows past this size becomes the backup after the line that made it so.
constexpr std::uintmax_t kJunkLogRotateBytes = 102400;

// "yy/mm/dd hh:mm:ss " (with the trailing space), as every log line begins.
std::string JunkLogTimeStamp(const LocalTime& time);

// Appends `line` (ending in LF) to the log, creating the Conf folder if needed, then rotates.
// Line feeds are written as CR LF. Safe to call from several checks at once.
void AppendJunkLog(const std::filesystem::path& app_folder, std::string_view line);

}  // namespace kitemail
