// The list of notification boards the user chooses from: "none", the three built-in boards,
// then the skin boards found in the skins folder. The `Notify` option is a position in it.
#pragma once

#include <string>
#include <vector>

namespace kitemail {

struct BoardListItem {
  std::string text;       // label in the list, code page 932
  std::string skin_path;  // empty for the built-in items
  char scheme = ' ';      // 'W' selects the darker text colours, anything else the lighter ones
  int text_x = 10;
  int text_y = 20;
};

// "なし" (blank scheme), "LeathercBoard" (W), "BlackBoard" (B), "CarolBoard" (W).
std::vector<BoardListItem> BuiltInBoardList();

// The scheme letter of the item at `position`, blank when there is no such item.
char SchemeLetterAt(const std::vector<BoardListItem>& list, int position);

}  // namespace kitemail
