/*
 * Tests FromCp932, which converts stored CP932 text to the terminal's encoding. An empty encoding
 * name returns the bytes as stored, and each character that cannot be converted, including a lead
 * byte with nothing after it, becomes a single '?'.
 */
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

TEST(TerminalText, ConvertsForTheTerminalAndMarksWhatItCannotShow) {
  const std::string board = test::Sjis("d0ddddにメールが届いています");
  EXPECT_EQ(FromCp932(board, "UTF-8"), "d0ddddにメールが届いています");
  EXPECT_EQ(FromCp932(board, ""), board) << "not a terminal: as stored";
  EXPECT_EQ(FromCp932(test::Sjis("a表b"), "ASCII"), "a?b") << "one '?' per character";
  EXPECT_EQ(FromCp932("x\x83", "UTF-8"), "x?") << "a lead byte cut short";
}

}  // namespace
}  // namespace kitemail
