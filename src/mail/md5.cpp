#include "mail/md5.h"

#include <cstring>

namespace kitemail {
namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t LoadLittleEndian(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

void StoreLittleEndian(std::uint32_t v, unsigned char* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

void Md5Init(Md5Context& context) {
  context = Md5Context{};
  context.state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void Md5Transform(std::array<std::uint32_t, 4>& state, const unsigned char block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(block + 4 * i);

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    std::uint32_t f;
    int g;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
        break;
    }
    const std::uint32_t rotated = RotateLeft(a + f + kSine[i] + x[g], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void Md5Update(Md5Context& context, const void* data, std::size_t length) {
  const auto* input = static_cast<const unsigned char*>(data);
  std::size_t index = (context.count[0] >> 3) & 0x3F;

  const std::uint64_t bits =
      (std::uint64_t{context.count[1]} << 32 | context.count[0]) + (std::uint64_t{length} << 3);
  context.count[0] = static_cast<std::uint32_t>(bits);
  context.count[1] = static_cast<std::uint32_t>(bits >> 32);

  const std::size_t room = 64 - index;
  std::size_t i = 0;
  if (length >= room) {
    std::memcpy(&context.buffer[index], input, room);
    Md5Transform(context.state, context.buffer.data());
    for (i = room; i + 63 < length; i += 64) Md5Transform(context.state, input + i);
    index = 0;
  }
  if (length > i) std::memcpy(&context.buffer[index], input + i, length - i);
}

Md5Digest Md5Final(Md5Context& context) {
  unsigned char bits[8];
  StoreLittleEndian(context.count[0], bits);
  StoreLittleEndian(context.count[1], bits + 4);

  static constexpr unsigned char kPadding[64] = {0x80};
  const std::size_t index = (context.count[0] >> 3) & 0x3F;
  const std::size_t pad = index < 56 ? 56 - index : 120 - index;
  Md5Update(context, kPadding, pad);
  Md5Update(context, bits, 8);

  Md5Digest digest;
  for (int i = 0; i < 4; ++i) StoreLittleEndian(context.state[i], &digest[4 * i]);
  context = Md5Context{};
  return digest;
}

std::string Md5ToHex(const Md5Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string Md5Hex(std::string_view text) {
  Md5Context context;
  Md5Init(context);
  Md5Update(context, text);
  return Md5ToHex(Md5Final(context));
}

}  // namespace kitemail
