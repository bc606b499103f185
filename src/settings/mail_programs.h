// The mail programs installed on the desktop, for the settings window's mail program browse,
// and the quoting of a chosen program's path for the `Mailer` option.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

struct MailProgram {
  std::string name;     // the entry's Name, UTF-8 as the desktop files hold it
  std::string command;  // its Exec with the field codes removed
  friend bool operator==(const MailProgram&, const MailProgram&) = default;
};

// The mail program of one desktop entry file's text: an Application whose Categories include
// "Email" and that is neither hidden nor NoDisplay. Nothing for any other entry.
std::optional<MailProgram> ParseMailDesktopEntry(std::string_view text);

// `exec` without its field codes (%f %F %u %U %d %D %n %N %i %c %k %v %m); "%%" stays as "%".
std::string RemoveFieldCodes(std::string_view exec);

// The mail programs of the ".desktop" files in `folders` and their sub-folders, sorted by name.
// An entry found in an earlier folder hides one with the same file name in a later folder, as
// the desktop's own search does.
std::vector<MailProgram> FindMailPrograms(const std::vector<std::filesystem::path>& folders);

// `path` in double quotes, with '"', '`', '$' and '\' inside escaped by a backslash, so that the
// command line reads it back as one argument.
std::string QuoteMailerPath(std::string_view path);

}  // namespace kitemail
