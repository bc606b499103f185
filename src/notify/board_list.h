// The list of notification boards the user chooses from: "none", the three built-in boards,
// then the skin boards found in the skins folder. The `Notify` option is a position in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kitemail {

struct BoardListItem {
  std::string text;       // label in the list, code page 932
  std::string skin_path;  // empty for the built-in items
  char scheme = ' ';      // 'W' selects the darker text colours, anything else the lighter ones
  int text_x = 10;
  int text_y = 20;
  friend bool operator==(const BoardListItem&, const BoardListItem&) = default;
};

// "なし" (blank scheme), "LeathercBoard" (W), "BlackBoard" (B), "CarolBoard" (W).
std::vector<BoardListItem> BuiltInBoardList();

// The built-in items followed by the skin boards found in `skins_folder` and its sub-folders, in
// the order the file system lists them. A file is a skin when its name, upper-cased, contains
// ".BMP" or ".PNG"; see SkinBoardItem for the name and options. A missing folder adds nothing.
std::vector<BoardListItem> LoadBoardList(const std::filesystem::path& skins_folder);

// The list item of the skin file at `path`, or nothing when it is no skin. The label is the file
// name up to ".BMP" (or ".PNG"). Options in parentheses after the name set the text colours and
// the text offsets: "Night(B).bmp" is "Night" with scheme B, "Card(020030W).BMP" is "Card" with
// offsets 20, 30 and scheme W; without options the scheme is W and the offsets 10, 10.
std::optional<BoardListItem> SkinBoardItem(const std::filesystem::path& path);

// `Notify` brought into the list: a position beyond its end becomes the last item, so a saved
// skin position whose file is gone chooses the last skin or board that is left.
int ClampNotify(int notify, std::size_t list_size);

// The scheme letter of the item at `position`, blank when there is no such item.
char SchemeLetterAt(const std::vector<BoardListItem>& list, int position);

}  // namespace kitemail
