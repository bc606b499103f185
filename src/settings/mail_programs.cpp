/*
 * Finds installed mail programs by walking desktop entry folders, parsing each .desktop file and
 * keeping applications in the Email category. FindMailPrograms calls CollectDesktopFiles for each
 * folder. That function records each entry id in a shared set, so an entry with the same id in a
 * later folder is skipped, and it hands each file's text to ParseMailDesktopEntry. The parser
 * unescapes values and removes Exec field codes through RemoveFieldCodes. QuoteMailerPath
 * separately prepares a chosen path for the Mailer option.
 */
#include "settings/mail_programs.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/files.h"

namespace kitemail {

namespace fs = std::filesystem;

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing CR is dropped too, so files with CR LF line ends parse like files with LF line
  // ends.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The escapes of a desktop entry's string values: \s \n \t \r \\.
std::string Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += value[i];
        break;
    }
  }
  return out;
}

bool ListContains(std::string_view list, std::string_view wanted) {
  while (!list.empty()) {
    // When no ';' remains, end becomes the list length, so the last item is compared and the list
    // is emptied.
    const std::size_t end = std::min(list.find(';'), list.size());
    if (list.substr(0, end) == wanted) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

void CollectDesktopFiles(const fs::path& folder, const std::string& id_prefix,
                         std::set<std::string>& seen_ids, std::vector<MailProgram>& programs) {
  std::error_code ec;
  // A folder that is missing or unreadable sets ec and is skipped silently, as is any error while
  // iterating.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file_name = it->path().filename().string();
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      // Entries in sub-folders have ids with the folder names joined by '-'.
      if (!it->is_symlink(type_ec)) {
        CollectDesktopFiles(it->path(), id_prefix + file_name + "-", seen_ids, programs);
      }
      continue;
    }
    if (it->path().extension() != ".desktop") continue;
    // The id is inserted before the file is read, so a later duplicate id is skipped even when
    // this file is unreadable or is not a mail program.
    if (!seen_ids.insert(id_prefix + file_name).second) continue;
    const FileContent content = ReadWholeFile(it->path());
    if (content.status != ReadStatus::kOk) continue;
    if (auto program = ParseMailDesktopEntry(content.bytes)) programs.push_back(*program);
  }
}

}  // namespace

std::string RemoveFieldCodes(std::string_view exec) {
  std::string out;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] != '%' || i + 1 == exec.size()) {
      out += exec[i];
    } else if (exec[++i] == '%') {
      out += '%';
    }
  }
  // Codes leave their blanks behind: one blank between words, none at the ends.
  std::string tidy;
  for (char c : out) {
    // For "app %U --x" the code removal leaves "app  --x", which is tidied to "app --x".
    if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy += c;
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

std::optional<MailProgram> ParseMailDesktopEntry(std::string_view text) {
  bool in_entry = false;
  bool application = false;
  bool email = false;
  bool hidden = false;
  MailProgram program;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = TrimSpaces(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Keys count only inside [Desktop Entry]; any other group header turns collection off until
      // that header appears again.
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!in_entry || equals == std::string_view::npos) continue;
    const std::string_view key = TrimSpaces(line.substr(0, equals));
    const std::string value = Unescape(TrimSpaces(line.substr(equals + 1)));
    if (key == "Type") {
      application = value == "Application";
    } else if (key == "Categories") {
      email = ListContains(value, "Email");
    } else if (key == "Name") {
      program.name = value;
    } else if (key == "Exec") {
      program.command = RemoveFieldCodes(value);
    } else if ((key == "NoDisplay" || key == "Hidden") && value == "true") {
      hidden = true;
    }
  }
  // An Exec that is empty once its codes are gone gives no program.
  if (!application || !email || hidden || program.command.empty()) return std::nullopt;
  return program;
}

std::vector<MailProgram> FindMailPrograms(const std::vector<fs::path>& folders) {
  std::set<std::string> seen_ids;
  std::vector<MailProgram> programs;
  for (const fs::path& folder : folders) CollectDesktopFiles(folder, "", seen_ids, programs);
  std::stable_sort(programs.begin(), programs.end(),
                   [](const MailProgram& a, const MailProgram& b) { return a.name < b.name; });
  return programs;
}

std::string QuoteMailerPath(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace kitemail
