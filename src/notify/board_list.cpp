#include "notify/board_list.h"

namespace kitemail {

std::vector<BoardListItem> BuiltInBoardList() {
  return {
      {"\x82\xC8\x82\xB5", "", ' '},  // なし
      {"LeathercBoard", "", 'W'},
      {"BlackBoard", "", 'B'},
      {"CarolBoard", "", 'W'},
  };
}

char SchemeLetterAt(const std::vector<BoardListItem>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return ' ';
  return list[static_cast<std::size_t>(position)].scheme;
}

}  // namespace kitemail
