/*
 * Reads the deny and allow lists into vectors of entries, one entry per non-blank line. Collect
 * does the parsing for both lists; the only difference between them is whether lines starting with
 * "#" are comments. LoadList adds the file read, so a missing or unreadable file gives an absent
 * list, just as an empty one does.
 */
#include "settings/word_lists.h"

#include "platform/files.h"
#include "settings/line_reads.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

WordList Collect(std::string_view bytes, bool comments) {
  const std::string text = ToTextMode(bytes);
  std::vector<std::string> entries;
  for (std::string_view read : SplitLineReads(text)) {
    // Only a '#' in the very first byte marks a comment: " #x" is kept as the entry " #x".
    if (comments && !read.empty() && read.front() == '#') continue;
    if (Trim(read).empty()) continue;
    entries.emplace_back(TrimRight(read));
  }
  if (entries.empty()) return std::nullopt;
  return entries;
}

WordList LoadList(const std::filesystem::path& file, bool comments) {
  const FileContent content = ReadWholeFile(file);
  if (content.status != ReadStatus::kOk) return std::nullopt;
  return Collect(content.bytes, comments);
}

}  // namespace

WordList ParseDenyList(std::string_view bytes) {
  return Collect(bytes, true);
}

WordList ParseAllowList(std::string_view bytes) {
  return Collect(bytes, false);
}

WordLists LoadWordLists(const std::filesystem::path& app_folder) {
  return {LoadList(app_folder / kDenyListPath, true), LoadList(app_folder / kAllowListPath, false)};
}

}  // namespace kitemail
