/*
 * Checks how skin bitmaps become board-list items. The name before "(" is the label, the options
 * in parentheses give a scheme letter and two numbers, and UTF-8 names become CP932 labels.
 * LoadBoardList puts the four built-in items first, followed by every skin found in the folder and
 * its sub-folders, and ClampNotify keeps a chosen index within the list.
 */
#include "notify/board_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "stub/cp932_text.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

TEST(BoardList, SkinNamesAndOptionsFromTheFileName) {
  struct Case {
    const char* file;
    std::optional<BoardListItem> item;  // skin_path is the file's own
  };
  // Options are two three-digit numbers, a letter, or both in that order, so "(020030W)" gives 20,
  // 30 and 'W'. Without options the numbers are 10 and 10 and the letter is 'W'.
  const Case cases[] = {
      {"Night(B).bmp", BoardListItem{"Night", "", 'B', 10, 10}},
      {"Card(020030W).BMP", BoardListItem{"Card", "", 'W', 20, 30}},
      {"Plain.BMP", BoardListItem{"Plain", "", 'W', 10, 10}},
      {"Wide(005120).png", BoardListItem{"Wide", "", 'W', 5, 120}},
      {"Odd(12).bmp", BoardListItem{"Odd", "", 'W', 10, 10}},      // other lengths: defaults
      {"Gap().bmp", BoardListItem{"Gap()", "", 'W', 10, 10}},      // nothing between: no options
      {"(B)Lead.bmp", BoardListItem{"(B)Lead", "", 'W', 10, 10}},  // "(" first: no options
      {"Bad(0x1yyyB).bmp", BoardListItem{"Bad", "", 'B', 0, 0}},   // digits read as atoi does
      {"Old.bmp.bak", BoardListItem{"Old", "", 'W', 10, 10}},      // ".BMP" anywhere in the name
      {"notes.txt", std::nullopt},
      {"bitmap", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<BoardListItem> expected = c.item;
    const std::string path = std::string("Skins/") + c.file;
    // The expected item carries the whole path given, folder included.
    if (expected) expected->skin_path = path;
    EXPECT_EQ(SkinBoardItem(path), expected);
  }
}

TEST(BoardList, JapaneseFileNamesBecomeCodePage932Labels) {
  const auto item = SkinBoardItem("Skins/\xE5\xA4\x9C(B).bmp");  // 夜 in UTF-8
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text, test::Sjis("夜"));
  EXPECT_EQ(item->scheme, 'B');
}

TEST(BoardList, BuiltInsThenTheSkinsOfTheFolderAndItsSubFolders) {
  test::TempFolder skins;
  skins.Write("Night(B).bmp", "x");
  skins.Write("Card(020030W).BMP", "x");
  skins.Write("readme.txt", "x");
  skins.Write("more/Plain.BMP", "x");

  const std::vector<BoardListItem> list = LoadBoardList(skins.path());
  // Four built-ins plus three skins: readme.txt is left out, and more/Plain.BMP is found in its
  // sub-folder.
  ASSERT_EQ(list.size(), 7u);
  EXPECT_TRUE(std::equal(list.begin(), list.begin() + 4, BuiltInBoardList().begin()));
  std::vector<std::string> names;
  for (auto it = list.begin() + 4; it != list.end(); ++it) names.push_back(it->text);
  std::sort(names.begin(), names.end());  // the file system's order is its own
  EXPECT_EQ(names, (std::vector<std::string>{"Card", "Night", "Plain"}));
  const auto plain = std::find_if(list.begin(), list.end(),
                                  [](const BoardListItem& i) { return i.text == "Plain"; });
  EXPECT_EQ(plain->skin_path, (skins.path() / "more" / "Plain.BMP").string());

  // A missing folder leaves only the built-ins.
  EXPECT_EQ(LoadBoardList(skins.path() / "missing").size(), 4u);
}

TEST(BoardList, ALinkBackUpTheTreeIsNotWalked) {
  test::TempFolder skins;
  skins.Write("sub/Plain.bmp", "x");
  std::filesystem::create_directory_symlink(skins.path(), skins.path() / "sub" / "loop");
  // Four built-ins and Plain once, because the link back to the root is not followed.
  EXPECT_EQ(LoadBoardList(skins.path()).size(), 5u);
}

TEST(BoardList, NotifyBeyondTheListBecomesTheLastItem) {
  struct Case {
    int notify;
    std::size_t size;
    int clamped;
  };
  // An index past the end becomes size - 1, and a negative one becomes 0.
  for (const Case& c :
       {Case{5, 5, 4}, Case{4, 5, 4}, Case{9, 4, 3}, Case{0, 4, 0}, Case{-2, 4, 0}}) {
    EXPECT_EQ(ClampNotify(c.notify, c.size), c.clamped) << c.notify << " in " << c.size;
  }
}

}  // namespace
}  // namespace kitemail
