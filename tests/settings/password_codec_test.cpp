/*
 * Tests the stored password form. EncodePassword writes lowercase hexadecimal: the first 8-byte
 * block is enciphered and the rest is plain bytes followed by zero padding. DecodePassword picks
 * its reading from the file's revision string. Revisions from 1.46 up read hexadecimal, lower
 * revisions read raw bytes with a newline escaped as "&0a0a;", and an empty revision takes every
 * second character.
 */
#include "settings/password_codec.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

TEST(PasswordCodec, StoredLengthIsThePasswordLengthPlusEightUnlessAMultipleOfEight) {
  // Length in digits is twice the byte count: "a" has 1 + 8 = 9 bytes, so 18 digits, "abcdefghij"
  // has 10 + 8 = 18 bytes, so 36 digits, while "abcdefgh" has exactly 8 bytes, so 16 digits.
  const std::pair<std::string, std::size_t> cases[] = {
      {"a", 18}, {"abcde", 26}, {"abcdefgh", 16}, {"abcdefghij", 36}, {std::string(16, 'p'), 32},
  };
  for (const auto& [password, digits] : cases) {
    const std::string stored = EncodePassword(password);
    EXPECT_EQ(stored.size(), digits) << password;
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos) << stored;
  }
}

TEST(PasswordCodec, OnlyTheFirstBlockIsEnciphered) {
  const std::string stored = EncodePassword("abcdefghij");
  // The first 16 digits are the enciphered "abcdefgh"; after them come 'i' and 'j' as "696a" and
  // eight zero bytes, for 16 + 4 + 16 = 36 digits.
  EXPECT_EQ(stored.substr(16), "696a" + std::string(16, '0')) << "'i', 'j', then zeros";
  EXPECT_EQ(EncodePassword("abcde").substr(16), std::string(10, '0'));
  const std::string sixteen = EncodePassword("0123456789ABCDEF");
  EXPECT_EQ(sixteen.substr(16), "3839414243444546");
}

TEST(PasswordCodec, RoundTripsThroughTheCurrentForm) {
  for (const std::string& password :
       {std::string("p"), std::string("secret"), std::string("exactly8"), std::string(63, 'x'),
        test::Sjis("パスワード表"), std::string("with\nline feed")}) {
    EXPECT_EQ(DecodePassword(EncodePassword(password), "1.46"), password);
    // Revisions compare as decimal numbers, so 1.8 counts above 1.46, and below, 1.100 counts as
    // 1.1 and falls under 1.46.
    EXPECT_EQ(DecodePassword(EncodePassword(password), "1.8"), password) << "1.8 > 1.46";
  }
}

TEST(PasswordCodec, EmptyPasswordIsStoredEmptyAndReadsBackEmpty) {
  EXPECT_EQ(EncodePassword(""), "");
  EXPECT_EQ(DecodePassword("", "1.46"), "");
  EXPECT_EQ(DecodePassword("", ""), "");
}

TEST(PasswordCodec, FileWithoutRevisionUsesOddPositions) {
  // The characters at indexes 1, 3, 5 and so on are kept: "xsxexcxrxext" gives "secret".
  EXPECT_EQ(DecodePassword("xsxexcxrxext", ""), "secret");
  EXPECT_EQ(DecodePassword("xsxex", ""), "se") << "an odd length drops the last byte";
}

TEST(PasswordCodec, RevisionsBelow146StoreRawScrambledBytes) {
  // Build the raw form from the hexadecimal one: the same bytes, unescaped.
  const std::string hex = EncodePassword("pass\nword");
  // Each pair of hexadecimal digits becomes one byte, a newline is replaced by the escape, and the
  // text is cut at the first zero byte, as the raw form would be.
  std::string raw;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    raw.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  std::string escaped;
  for (char c : raw) escaped += c == '\n' ? std::string("&0a0a;") : std::string(1, c);
  escaped = escaped.substr(0, escaped.find('\0'));  // a C string stops at its first zero

  for (const char* rev : {"1.45", "1.3", "1.100", "0.9"}) {
    EXPECT_EQ(DecodePassword(escaped, rev), "pass\nword") << "Rev " << rev;
  }
}

TEST(PasswordCodec, MalformedStoredTextNeverReadsPastItsBuffer) {
  // Inputs of 600 bytes in each of the three readings must be decoded within their own length.
  EXPECT_NO_FATAL_FAILURE(DecodePassword(std::string(600, 'f'), "1.46"));
  EXPECT_NO_FATAL_FAILURE(DecodePassword(std::string(600, '\x90'), "1.2"));
  EXPECT_NO_FATAL_FAILURE(DecodePassword(std::string(600, 'q'), ""));
  // 'z' is not a hexadecimal digit, so "zz41" reads the same as a run of zeros.
  EXPECT_EQ(DecodePassword("zz41", "1.46"), DecodePassword("0000000000000000", "1.46"))
      << "a bad digit ends the hexadecimal form";
}

}  // namespace
}  // namespace kitemail
