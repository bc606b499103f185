#include "notify/board_list.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/file_name_text.h"

namespace kitemail {

namespace fs = std::filesystem;

std::vector<BoardListItem> BuiltInBoardList() {
  return {
      {"\x82\xC8\x82\xB5", "", ' '},  // なし
      {"LeathercBoard", "", 'W'},
      {"BlackBoard", "", 'B'},
      {"CarolBoard", "", 'W'},
  };
}

namespace {

// The decimal number at the front of `text` as atoi reads it: blanks, a sign, digits; 0 when
// there is none.
int LeadingDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// Where the skin name ends: the first ".BMP" or ".PNG" in any letter case.
std::size_t SkinNameEnd(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::min(upper.find(".BMP"), upper.find(".PNG"));
}

void AddSkinsOf(const fs::path& folder, std::vector<BoardListItem>& list) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // Sub-folders are walked as well. A link to a folder is not followed: a link that points
    // back up the tree would otherwise make the walk endless.
    if (it->is_directory(type_ec)) {
      if (!it->is_symlink(type_ec)) AddSkinsOf(it->path(), list);
    } else if (auto item = SkinBoardItem(it->path())) {
      list.push_back(std::move(*item));
    }
  }
}

}  // namespace

std::optional<BoardListItem> SkinBoardItem(const fs::path& path) {
  const std::string file_name = path.filename().string();
  const std::size_t end = SkinNameEnd(file_name);
  if (end == std::string::npos) return std::nullopt;
  std::string_view name = std::string_view(file_name).substr(0, end);

  char scheme = 'W';
  std::string_view offsets = "010010";
  const std::size_t open = name.find('(');
  if (open != std::string_view::npos && open > 0) {
    const std::size_t close = name.find(')', open + 1);
    if (close != std::string_view::npos && close > open + 1) {
      const std::string_view options = name.substr(open + 1, close - open - 1);
      if (options.size() == 1) scheme = options[0];
      if (options.size() == 6 || options.size() == 7) offsets = options.substr(0, 6);
      if (options.size() == 7) scheme = options[6];
      name = name.substr(0, open);
    }
  }
  return BoardListItem{FileNameToCp932(name), path.string(), scheme,
                       LeadingDecimal(offsets.substr(0, 3)), LeadingDecimal(offsets.substr(3))};
}

std::vector<BoardListItem> LoadBoardList(const fs::path& skins_folder) {
  std::vector<BoardListItem> list = BuiltInBoardList();
  AddSkinsOf(skins_folder, list);
  return list;
}

int ClampNotify(int notify, std::size_t list_size) {
  if (list_size == 0 || notify < 0) return 0;
  const int last = static_cast<int>(list_size) - 1;
  return notify > last ? last : notify;
}

char SchemeLetterAt(const std::vector<BoardListItem>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return ' ';
  return list[static_cast<std::size_t>(position)].scheme;
}

}  // namespace kitemail
