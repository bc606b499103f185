/*
 * Checks the icon themes on offer. There are nine built-ins in a fixed order with CP932 labels and
 * resource names, then one user theme per file found directly in the icon folder. It also checks
 * which picture each of the six tray icons takes from a strip.
 */
#include "notify/icon_theme_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/tray_animation.h"
#include "stub/cp932_text.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

TEST(IconThemeList, NineBuiltInThemesWithTheCatBeforeTheRabbit) {
  const std::vector<IconThemeEntry> themes = BuiltInIconThemes();
  const std::pair<const char*, const char*> expected[] = {
      {"ピコラ", "picola"},        {"巣箱と鳥", "nestbox"}, {"恐竜とたまご", "dinosaur"},
      {"テディベア", "teddybear"}, {"ねこちゃん", "cat"},   {"うさぎ", "rabbit"},
      {"ポスト", "postbox"},       {"メール", "letter"},    {"ランプ", "lamp"},
  };
  ASSERT_EQ(themes.size(), std::size(expected));
  for (std::size_t i = 0; i < themes.size(); ++i) {
    EXPECT_EQ(themes[i].label, test::Sjis(expected[i].first)) << i;
    EXPECT_EQ(themes[i].resource_name, expected[i].second) << i;
    EXPECT_TRUE(themes[i].built_in());
  }
  // Theme index 4, resource name "cat" and size 32 together make the resource path.
  EXPECT_EQ(IconStripResource(4, themes[4], 32), ":/icons/theme4_cat_32.png");
}

TEST(IconThemeList, UserStripsAreTheFolderFilesWithoutSubFolders) {
  test::TempFolder icons;
  icons.Write("Star.bmp", "x");
  icons.Write("Moon.png", "x");
  icons.Write("notes", "x");
  icons.Write("sub/Hidden.bmp", "x");
  icons.Write("\xE6\x98\x9F.bmp", "x");  // 星 in UTF-8

  const std::vector<IconThemeEntry> themes = IconThemeCandidates(icons.path());
  // Nine built-ins and four files: sub/Hidden.bmp is not read, and "notes" counts even though it
  // has no extension.
  ASSERT_EQ(themes.size(), 9u + 4u);
  EXPECT_EQ(std::vector<IconThemeEntry>(themes.begin(), themes.begin() + 9), BuiltInIconThemes());
  std::vector<std::string> labels;
  for (auto it = themes.begin() + 9; it != themes.end(); ++it) {
    EXPECT_FALSE(it->built_in());
    EXPECT_EQ(it->strip_file.parent_path(), icons.path());
    labels.push_back(it->label);
  }
  std::sort(labels.begin(), labels.end());  // the file system's order is its own
  // Labels drop the extension, and 星 becomes its CP932 bytes.
  EXPECT_EQ(labels, (std::vector<std::string>{"Moon", "Star", "notes", test::Sjis("星")}));

  EXPECT_EQ(IconThemeCandidates(icons.path() / "missing").size(), 9u);
}

TEST(IconThemeList, StripPicturesOfTheSixIcons) {
  const int pictures[] = {2, 3, 4, 5, 0, 1};
  for (int icon = 0; icon < 6; ++icon) EXPECT_EQ(StripPictureOf(icon), pictures[icon]) << icon;
  EXPECT_EQ(StripPictureOf(kIdleIcon), 0);
  EXPECT_EQ(StripPictureOf(kErrorIcon), 1);
  // Icons outside 0 to 5 have no picture.
  EXPECT_EQ(StripPictureOf(6), -1);
  EXPECT_EQ(StripPictureOf(-1), -1);
}

}  // namespace
}  // namespace kitemail
