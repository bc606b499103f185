/*
 * Exercises the header decoding chain: the Base64 and quoted-printable coders, encoded words in
 * headers, conversion of ISO-2022-JP escape runs to Shift_JIS, and DecodeToShiftJis, which both
 * decodes words and converts runs. Expected text comes from the test::Encode and test::Sjis
 * helpers, so each case is compared with the same characters converted by separate code. Decoded
 * takes a capacity in bytes, and several cases rely on output being cut at it.
 */
#include <gtest/gtest.h>

#include "junk/mime_coder.h"
#include "junk/shift_jis_decode.h"
#include "stub/cp932_text.h"

namespace kitemail {
namespace {

using test::Encode;
using test::Sjis;

// Converts readable UTF-8 into the named charset and wraps it as one encoded word with the given
// letter, so expectations can be written as plain text.
std::string Word(std::string_view utf8, const char* charset, char letter = 'B') {
  return EncodedWordCoder(Encode(utf8, charset), letter, charset).Encoded();
}

// Cases show that CR LF inside the input is passed over, but a space ends decoding. "Y" alone
// yields nothing because one character carries only six bits, not a whole byte.
TEST(Base64Coder, DecodesAndStopsAtTheFirstByteOutsideTheAlphabet) {
  const std::pair<std::string, std::string> cases[] = {
      {"aGVsbG8=", "hello"}, {"aGVs\r\nbG8", "hello"},
      {"aGVsbA", "hell"},    {"aGVs bG8=", "hel"},
      {"YQ", "a"},           {"Y", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Coder(in).Decoded(64), out) << in;
  // A capacity of 3 cuts "hello" to "hel" even though the input holds more.
  EXPECT_EQ(Base64Coder("aGVsbG8=").Decoded(3), "hel") << "never past the capacity";
  // The explicit length of 10 keeps the embedded NUL and the 0xFF byte; built from the literal
  // alone, the view would stop at the NUL.
  const std::string_view binary("any\0bytes\xFF", 10);
  EXPECT_EQ(Base64Coder(Base64Coder(binary).Encoded()).Decoded(64), binary)
      << "encode and decode are inverse";
}

TEST(QuotedPrintableCoder, Decodes) {
  // Each tuple is input, the flag passed as the coder's second argument, and output. Only with the
  // flag set does '_' become a space. An '=' not followed by two upper-case hex digits is dropped
  // and the following bytes are kept, except that "end=4" loses the lone trailing digit as well.
  const std::tuple<std::string, bool, std::string> cases[] = {
      {"a=3Db", false, "a=b"}, {"soft=\r\nbreak", false, "softbreak"},
      {"a_b", false, "a_b"},   {"a_b=5F", true, "a b_"},
      {"=e9", false, "e9"},    {"end=4", false, "end"},
      {"=G0", false, "G0"},    {"=\xE3\x81", false, "\xE3\x81"},
  };
  for (const auto& [in, q, out] : cases)
    EXPECT_EQ(QuotedPrintableCoder(in, q).Decoded(64), out) << in;
}

// White space, including "\r ", is removed only between two adjacent encoded words. A leading
// space, or a space next to plain text, stays. An unknown encoding letter or an unfinished "=?" is
// copied through unchanged, and a word missing its closing "?=" is still decoded.
TEST(EncodedWordCoder, DecodesWordsAndDropsWhiteSpaceBetweenThem) {
  const std::string jis_a = "\x1B$B%\"\x1B(B";  // ア in ISO-2022-JP
  const std::string word_a = "=?ISO-2022-JP?B?" + Base64Coder(jis_a).Encoded() + "?=";
  const std::pair<std::string, std::string> cases[] = {
      {word_a, jis_a},
      {word_a + " " + word_a, jis_a + jis_a},
      {word_a + "\r " + word_a, jis_a + jis_a},
      {" " + word_a, " " + jis_a},
      {"Re: " + word_a + " (2)", "Re: " + jis_a + " (2)"},
      {"=?US-ASCII?X?abc?=", "=?US-ASCII?X?abc?="},
      {"=?US-ASCII?Q?a_b=3Dc?=", "a b=c"},
      {"=? not a word", "=? not a word"},
      {"price =?", "price =?"},
      {"=?ISO-2022-JP?B?GyRCJSIbKEI", jis_a},  // no closing "?="
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EncodedWordCoder(in).Decoded(4095), out) << in;
}

// UTF-8, EUC-JP and SHIFT_JIS words all come out as code page 932 text.
TEST(EncodedWordCoder, ConvertsUtf8AndEucJpWordsToCodePage932) {
  EXPECT_EQ(EncodedWordCoder(Word("日本語の件名", "UTF-8")).Decoded(4095), Sjis("日本語の件名"));
  EXPECT_EQ(EncodedWordCoder(Word("日本語", "UTF-8", 'Q')).Decoded(4095), Sjis("日本語"));
  EXPECT_EQ(EncodedWordCoder(Word("半角ｶﾅと漢字", "EUC-JP")).Decoded(4095), Sjis("半角ｶﾅと漢字"));
  EXPECT_EQ(EncodedWordCoder(Word("表示", "SHIFT_JIS")).Decoded(4095), Sjis("表示"));
  EXPECT_EQ(EncodedWordCoder(Word("a😀b", "UTF-8")).Decoded(4095), "a?b")
      << "what code page 932 cannot hold becomes '?'";
  EXPECT_EQ(
      EncodedWordCoder("=?UTF-8?B?" + Base64Coder("a\xFF\xE3\x81").Encoded() + "?=").Decoded(4095),
      "a??")
      << "bad bytes too";
}

// Each escape run is converted separately, while bytes outside the runs, including Shift_JIS
// already present, pass through unchanged.
TEST(JisToShiftJis, ConvertsDoubleByteRunsAndLeavesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"no escapes \x83\x41", "no escapes \x83\x41"},
      {Encode("前アイ後", "ISO-2022-JP"), Sjis("前アイ後")},
      {"a" + Encode("会議", "ISO-2022-JP") + "b" + Encode("議事録", "ISO-2022-JP") + "c",
       "a" + Sjis("会議") + "b" + Sjis("議事録") + "c"},
      {"\x1B$@%\"\x1B(J!", Sjis("ア!")},               // old JIS and JIS-Roman
      {"x\x1B(I1\x1B(By", "x\xB1y"},                   // half-width katakana ｱ
      {"\x1B$B\x1B(Btext", "text"},                    // an empty run loses nothing after it
      {"\x1B$B%\"%$", Sjis("アイ")},                   // never closed: converted to its end
      {"\x1B$B%\"\r\nnext", Sjis("ア") + "\r\nnext"},  // nor carried over a line end
      {"cut\x1B$", "cut"},                             // an escape cut short ends the text
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(JisToShiftJis(in), out) << in;
}

TEST(DecodeToShiftJis, DecodesWordsAndRunsAndCutsAt4095Bytes) {
  // The space between the two words is dropped and the leading space is kept, so the expectation
  // is the leading space followed by both texts joined.
  const std::string subject =
      " " + Word("会議のお知らせ", "ISO-2022-JP") + " " + Word("（再送）", "ISO-2022-JP");
  EXPECT_EQ(DecodeToShiftJis(subject), " " + Sjis("会議のお知らせ（再送）"));
  // Output is cut to kMaxDecodedText bytes whatever the input length.
  EXPECT_EQ(DecodeToShiftJis(std::string(10000, 'x')).size(), kMaxDecodedText);
  // The length 12 puts a NUL inside the input, and decoding stops there.
  EXPECT_EQ(DecodeToShiftJis(std::string("before\0after", 12)), "before");
}

}  // namespace
}  // namespace kitemail
