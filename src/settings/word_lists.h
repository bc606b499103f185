// The user's deny and allow lists for the keyword junk rule, read once at start-up from
// "Conf/Deny.txt" and "Conf/Allow.txt" in the application folder. The loader keeps each entry as
// text; what an entry means is the junk rules' business.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

// Absent (nullopt) when the file is missing or holds no entries; otherwise at least one entry.
using WordList = std::optional<std::vector<std::string>>;

struct WordLists {
  WordList deny;
  WordList allow;
};

inline constexpr char kDenyListPath[] = "Conf/Deny.txt";
inline constexpr char kAllowListPath[] = "Conf/Allow.txt";

// Deny list: lines that begin with "#" are comments; blank lines are skipped; white space is
// removed from the end of an entry and kept at its start.
WordList ParseDenyList(std::string_view bytes);

// Allow list: no comments (a line that begins with "#" is an entry); blank lines are skipped;
// white space is removed from the end of an entry.
WordList ParseAllowList(std::string_view bytes);

// Both lists from `app_folder`. Missing or unreadable files leave their list absent.
WordLists LoadWordLists(const std::filesystem::path& app_folder);

}  // namespace kitemail
