/*
 * Builds, reads back, checks and removes the autostart desktop entry. CreateAutostartEntry writes
 * the text of AutostartEntryText, whose Exec value DesktopExecArgument quotes and then
 * string-escapes. AutostartEntryExists reads the file back: ExecValue undoes the string escapes
 * and ExecTarget undoes the quoting and the doubled percent signs, so a path written here comes
 * back as it was. The entry counts as present only when the program it names exists, looked up
 * along PATH when it has no slash.
 */
#include "platform/autostart_entry.h"

#include <cstdlib>
#include <system_error>

#include "platform/app_folder.h"
#include "platform/files.h"

namespace kitemail {

namespace fs = std::filesystem;

std::string AutostartEntryFileName(std::string_view base_name) {
  // Only this exact base name gets a file name other than its own plus ".desktop".
  if (base_name == "Kitemal") return "Kitemail.desktop";
  return std::string(base_name) + ".desktop";
}

fs::path AutostartEntryPath(const fs::path& config_home, std::string_view base_name) {
  return config_home / "autostart" / AutostartEntryFileName(base_name);
}

std::string DesktopExecArgument(std::string_view argument) {
  // Worked example: a"b% becomes "a\"b%%" after this loop, then "a\\"b%%" once the second loop
  // doubles the backslash.
  std::string quoted = "\"";
  for (char c : argument) {
    // The backslash goes in before the character it escapes.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone percent sign would read as a field code, so it is written twice.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The key file's string escapes come on top of the quoting: readers undo them first.
  std::string escaped;
  for (char c : quoted) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string AutostartEntryText(const fs::path& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         // メールチェッカー, in UTF-8 as desktop entries are
         "Name=\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x81\xE3\x82\xA7\xE3\x83\x83\xE3\x82"
         "\xAB\xE3\x83\xBC\n"
         "Exec=" +
         DesktopExecArgument(executable.string()) +
         "\n"
         "Icon=kitemail\n";
}

namespace {

// The value of the Exec key of the [Desktop Entry] group, string escapes undone.
std::optional<std::string> ExecValue(std::string_view text) {
  bool in_entry_group = false;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // A last line with no line feed is still read.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Every group header switches the flag, so only keys between "[Desktop Entry]" and the next
    // header count.
    if (line.starts_with('[')) {
      in_entry_group = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry_group || !line.starts_with("Exec")) continue;
    std::string_view rest = line.substr(4);
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    // Spaces may stand on either side of the equals sign.
    if (!rest.starts_with('=')) continue;  // another key that begins with "Exec"
    rest.remove_prefix(1);
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    std::string value;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // A backslash at the very end of the line has nothing to escape and is kept as it is.
      if (rest[i] != '\\' || i + 1 == rest.size()) {
        value += rest[i];
        continue;
      }
      switch (const char next = rest[++i]) {
        case 's':
          value += ' ';
          break;
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        case 'r':
          value += '\r';
          break;
        case '\\':
          value += '\\';
          break;
        // Unknown escapes such as \" and \$ keep their backslash, so the Exec quoting reaches
        // ExecTarget untouched.
        default:
          value += '\\';
          value += next;
      }
    }
    // The first Exec key in the group wins; later ones are ignored.
    return value;
  }
  return std::nullopt;
}

// Whether `name` (without a slash) is a file in one of the folders of PATH.
bool FoundOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  std::error_code ec;
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // Empty PATH entries, as in "a::b", are skipped; a lookup error counts as not found.
    if (!folder.empty() && fs::exists(fs::path(folder) / name, ec)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ExecTarget(std::string_view entry_text) {
  const auto value = ExecValue(entry_text);
  if (!value) return std::nullopt;
  std::string_view rest = *value;
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  std::string target;
  if (rest.starts_with('"')) {
    std::size_t i = 1;
    // The first unescaped quote ends the program; any arguments after it are ignored.
    for (; i < rest.size() && rest[i] != '"'; ++i) {
      const char c = rest[i];
      if (c == '\\' && i + 1 < rest.size()) {
        const char next = rest[i + 1];
        if (next == '"' || next == '`' || next == '$' || next == '\\') {
          target += next;
          ++i;
          continue;
        }
      }
      target += c;
    }
    // The loop ran to the end without meeting a closing quote.
    if (i == rest.size()) return std::nullopt;  // no closing quote
  } else {
    // Unquoted, the first space ends the program and no escapes are undone.
    target = std::string(rest.substr(0, rest.find(' ')));
  }
  std::string unpercented;
  for (std::size_t i = 0; i < target.size(); ++i) {
    unpercented += target[i];
    // "%%" becomes "%"; a single percent sign is kept as it stands.
    if (target[i] == '%' && i + 1 < target.size() && target[i + 1] == '%') ++i;
  }
  // An entry such as Exec="" names no program.
  if (unpercented.empty()) return std::nullopt;
  return unpercented;
}

bool AutostartEntryExists(const fs::path& entry_path) {
  const FileContent entry = ReadWholeFile(entry_path);
  if (entry.status != ReadStatus::kOk) return false;
  const auto target = ExecTarget(entry.bytes);
  if (!target) return false;
  // A bare name is searched for in the folders of PATH.
  if (target->find('/') == std::string::npos) return FoundOnPath(*target);
  std::error_code ec;
  // The error_code form makes an unreadable path count as absent instead of throwing.
  return fs::exists(*target, ec);
}

bool CreateAutostartEntry(const fs::path& entry_path, const fs::path& executable) {
  // A missing autostart folder is made owner-only; an existing one keeps its mode.
  if (!CreateOwnerOnlyFolder(entry_path.parent_path())) return false;
  return WriteFileAtomically(entry_path, AutostartEntryText(executable), 0644);
}

bool DeleteAutostartEntry(const fs::path& entry_path) {
  std::error_code ec;
  // Removing a file that is not there sets no error, so deleting an absent entry returns true.
  fs::remove(entry_path, ec);
  return !ec;
}

}  // namespace kitemail
