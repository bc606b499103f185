/*
 * Checks the MD5 helpers: the one-call Md5Hex against known digests, the Init/Update/Final
 * sequence against the one-call result for a message cut in two, the length at which padding
 * spills into a second block, and that Final zeroes the context.
 */
#include "mail/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace kitemail {
namespace {

TEST(Md5, MatchesTheTestSuiteOfRfc1321) {
  const std::pair<std::string, std::string> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [message, digest] : suite) {
    EXPECT_EQ(Md5Hex(message), digest) << '"' << message << '"';
  }
}

TEST(Md5, PiecesGiveTheSameDigestAsOnePiece) {
  std::string message;
  // The cast keeps the low byte of i * 7, so the message holds bytes above 127 as well as ASCII.
  for (int i = 0; i < 300; ++i) message.push_back(static_cast<char>(i * 7));
  const std::string whole = Md5Hex(message);
  // The splits sit around the 64-byte block and the 56-byte point where the length field begins; 0
  // and 299 leave one piece empty.
  for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 128u, 299u}) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, std::string_view(message).substr(0, split));
    Md5Update(context, std::string_view(message).substr(split));
    EXPECT_EQ(Md5ToHex(Md5Final(context)), whole) << "split at " << split;
  }
}

TEST(Md5, FiftySixBytesNeedASecondPaddingBlock) {
  // 55 bytes, the pad byte and the 8-byte length fill 64 exactly; 56 bytes need 65, so a second
  // block follows.
  EXPECT_EQ(Md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(Md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
}

TEST(Md5, FinalClearsTheContext) {
  Md5Context context;
  Md5Init(context);
  Md5Update(context, "abc");
  Md5Final(context);
  EXPECT_EQ(context.state, (std::array<std::uint32_t, 4>{}));
  EXPECT_EQ(context.count, (std::array<std::uint32_t, 2>{}));
}

}  // namespace
}  // namespace kitemail
