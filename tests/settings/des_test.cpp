#include "settings/des.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kitemail {
namespace {

std::array<unsigned char, 8> Bytes(std::uint64_t v) {
  std::array<unsigned char, 8> b{};
  for (int i = 7; i >= 0; --i, v >>= 8) b[i] = static_cast<unsigned char>(v);
  return b;
}

struct Vector {
  std::uint64_t key, plain, cipher;
};

// Published vectors: the worked example of the standard's tutorials, the "Now is t" example,
// and vectors from the NBS validation set.
constexpr Vector kVectors[] = {
    {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
    {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
    {0x0E329232EA6D0D73, 0x8787878787878787, 0x0000000000000000},
    {0x0101010101010101, 0x95F8A5E5DD31D900, 0x8000000000000000},
    {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
};

TEST(Des, EnciphersAndDeciphersPublishedVectors) {
  for (const Vector& v : kVectors) {
    const Des des(Bytes(v.key));
    auto block = Bytes(v.plain);
    des.EncryptBlock(block.data());
    EXPECT_EQ(block, Bytes(v.cipher)) << std::hex << "key " << v.key;
    des.DecryptBlock(block.data());
    EXPECT_EQ(block, Bytes(v.plain)) << std::hex << "key " << v.key;
  }
}

}  // namespace
}  // namespace kitemail
