/*
 * Tests how the deny and allow word lists are read. In a deny list, lines whose first byte is '#'
 * and blank lines are dropped. In both lists trailing white space is trimmed and leading white
 * space kept. A list with no entries is absent (false) rather than empty, and LoadWordLists reads
 * Conf/Deny.txt and Conf/Allow.txt under a folder, leaving a list absent when its file is missing.
 */
#include "settings/word_lists.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using Entries = std::vector<std::string>;

TEST(DenyList, CommentsAndBlankLinesOnlyLeaveTheListAbsent) {
  EXPECT_FALSE(ParseDenyList("# spam words\r\n\r\n   \t\r\n#s::x\n"));
  EXPECT_FALSE(ParseDenyList(""));
}

TEST(DenyList, KeepsLeadingAndDropsTrailingWhiteSpace) {
  const WordList list = ParseDenyList(
      "  s::word  \r\n"
      "f:l:@spam.example\r\n"
      "price #1\n"
      " #not a comment\n"
      "#comment\n" +
      test::Sjis("b::未承諾広告") + "\t\r\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (Entries{"  s::word", "f:l:@spam.example", "price #1", " #not a comment",
                            test::Sjis("b::未承諾広告")}));
}

// Lines are read 511 bytes at a time. The remainder "#tail" becomes its own line, and because it
// starts with '#' the deny list drops it.
TEST(DenyList, ALineLongerThanOneReadBecomesSeveralEntries) {
  const std::string line = std::string(511, 'a') + "#tail";
  const WordList list = ParseDenyList(line + "\n" + std::string(511, 'b') + "\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (Entries{std::string(511, 'a'), std::string(511, 'b')}))
      << "the rest of a long line starting with '#' reads as a comment";
}

// In an allow list "#team" is an ordinary entry; only white-space lines are skipped.
TEST(AllowList, KnowsNoCommentsAndSkipsBlankLines) {
  const WordList list = ParseAllowList("friend@example.jp\r\n\r\n#team\r\n  boss@example.jp  \n");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (Entries{"friend@example.jp", "#team", "  boss@example.jp"}));
  EXPECT_FALSE(ParseAllowList(" \r\n\t\n"));
}

// Each call reads the files afresh, so a file written later shows up on the next load.
TEST(WordListFiles, LoadsBothFromTheConfFolderAndToleratesMissingFiles) {
  test::TempFolder folder;
  WordLists lists = LoadWordLists(folder.path());
  EXPECT_FALSE(lists.deny);
  EXPECT_FALSE(lists.allow);

  folder.Write("Conf/Deny.txt", "viagra\n");
  lists = LoadWordLists(folder.path());
  ASSERT_TRUE(lists.deny);
  EXPECT_EQ(*lists.deny, Entries{"viagra"});
  EXPECT_FALSE(lists.allow);

  folder.Write("Conf/Allow.txt", "mom@example.jp\n");
  lists = LoadWordLists(folder.path());
  ASSERT_TRUE(lists.allow);
  EXPECT_EQ(*lists.allow, Entries{"mom@example.jp"});
}

}  // namespace
}  // namespace kitemail
