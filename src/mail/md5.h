// MD5 message digest (RFC 1321), used by the APOP login and by HTTP Digest authentication.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kitemail {

struct Md5Context {
  std::array<std::uint32_t, 4> state{};
  std::array<std::uint32_t, 2> count{};  // bits taken in so far, low word first
  std::array<unsigned char, 64> buffer{};
};

using Md5Digest = std::array<unsigned char, 16>;

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const void* data, std::size_t length);
void Md5Transform(std::array<std::uint32_t, 4>& state, const unsigned char block[64]);
// Writes the digest and clears the whole context.
Md5Digest Md5Final(Md5Context& context);
// 32 lower-case hexadecimal digits, high half of each byte first.
std::string Md5ToHex(const Md5Digest& digest);

inline void Md5Update(Md5Context& context, std::string_view text) {
  Md5Update(context, text.data(), text.size());
}

// The digest of one byte string as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace kitemail
