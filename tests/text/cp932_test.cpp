/*
 * Tests the CP932 text helpers: substring search that matches only at character boundaries, both
 * as a function and through the indexed Cp932Text, ASCII-only case folding and upper-casing,
 * trimming, and cutting to a byte length. Most cases place an ASCII byte where it is the trail
 * byte of a double-byte character, which is where a byte-wise routine would go wrong.
 */
#include "text/cp932.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

using test::Sjis;

struct FindCase {
  std::string text;
  std::string needle;
  std::size_t expected;
  const char* why;
};

TEST(Cp932Find, MatchesStartOnlyOnCharacterBoundaries) {
  // kNotFound is expected wherever the only byte-level match lies inside a character; `why` names
  // the trap in each case.
  const FindCase cases[] = {
      {Sjis("ア"), "A", kNotFound, "second byte of ア is 'A'"},
      {Sjis("ソ"), "\\", kNotFound, "second byte of ソ is a backslash"},
      {Sjis("表示"), "\\", kNotFound, "second byte of 表 is a backslash"},
      {Sjis("アA"), "A", 2, "the real A after ア"},
      {Sjis("ソ\\"), "\\", 2, "the real backslash after ソ"},
      {"\xB1"
       "A",
       "A", 1, "half-width katakana is one byte"},
      {Sjis("件名：ソフト"), Sjis("ソフト"), Sjis("件名：").size(), "double-byte needle"},
      {"abc", "", 0, "empty needle matches at once"},
      {"ab", "abc", kNotFound, "needle longer than text"},
      {"\x83", "A", kNotFound, "a lone lead byte at the end"},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindCp932(c.text, c.needle), c.expected) << c.why;
    Cp932Text indexed(c.text);
    EXPECT_EQ(indexed.Find(c.needle), c.expected) << "indexed: " << c.why;
  }
}

TEST(Cp932Find, CaseInsensitiveSearchAgreesWithUpperCasingFirst) {
  const std::string text = "Content-Type: text/plain; charset=\"iso-2022-jp\"\r" + Sjis("ヂ") + "z";
  for (const char* needle : {"ISO-2022-JP", "UTF-8", "CHARSET=", "Z", "\x83\x61"}) {
    // Folded search must agree with upper-casing the text first and then searching plainly. The
    // last needle is the raw byte pair of ヂ, which has a lower-case trail byte.
    EXPECT_EQ(ContainsNoCase(text, needle), ContainsCp932(UpperAscii(text), needle)) << needle;
  }
  EXPECT_FALSE(ContainsNoCase(Sjis("ヂ"), "A")) << "the trail byte of ヂ is 'a'";
  // The needle's second byte is an upper-case letter where the text has the lower-case letter as a
  // trail byte, so folding must not make them match.
  EXPECT_FALSE(
      ContainsNoCase("U\xEF\x61"
                     "a",
                     "\xEF\x41"))
      << "nor is it folded inside a match";
}

TEST(Cp932Find, SearchesFromAnOffset) {
  const std::string text = "From: a\rFrom: b";
  // Starting at 1 skips the From at offset 0; "From: a\r" is 8 bytes long, so the second From is
  // found at 8.
  EXPECT_EQ(FindCp932(text, "From", 1), 8u);
}

TEST(Cp932Trim, RemovesTheSixWhiteSpaceBytesOnly) {
  const std::string text = std::string("\t\n\v\f\r ") + Sjis("ア") + " \r\n";
  EXPECT_EQ(Trim(text), Sjis("ア"));
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \t"), "  a");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0") << "bytes of 0x80 and above are never white space";
  EXPECT_EQ(Trim(" \t "), "");
}

TEST(Cp932Upper, ChangesAsciiLettersButNotTrailBytes) {
  // ヂ is 0x83 0x61: its trail byte is the code of 'a'.
  EXPECT_EQ(UpperAscii(Sjis("utf-8 ヂ country:")), Sjis("UTF-8 ヂ COUNTRY:"));
}

TEST(Cp932Upper, EqualsNoCaseFoldsAsciiLettersOnly) {
  EXPECT_TRUE(EqualsNoCase("content-LENGTH", "Content-Length"));
  EXPECT_TRUE(EqualsNoCase("-err", "-ERR"));
  EXPECT_FALSE(EqualsNoCase("-er", "-ERR"));
  EXPECT_FALSE(EqualsNoCase("\xE0", "\xC0")) << "only a-z and A-Z fold";
}

TEST(Cp932Cut, NeverSplitsADoubleByteCharacter) {
  const std::string text = "a" + Sjis("アイ");
  // Three bytes keep "a" and both bytes of ア. At 4 the last byte would be イ's lead byte, so it is
  // dropped.
  EXPECT_EQ(CutToBytes(text, 3), "a" + Sjis("ア"));
  EXPECT_EQ(CutToBytes(text, 4), "a" + Sjis("ア")) << "would end inside イ";
  EXPECT_EQ(CutToBytes(text, 99), text);
}

}  // namespace
}  // namespace kitemail
