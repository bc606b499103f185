#include "settings/password_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "settings/des.h"

namespace kitemail {
namespace {

// Decoded passwords are built in a buffer of this size, as the stored forms allow.
constexpr std::size_t kBufferSize = 256;
constexpr std::string_view kEscapedLineFeed = "&0a0a;";

// The scrambling key is assembled at run time so that it does not sit in the binary as one
// plain 8-byte string.
const Des& Cipher() {
  static const Des cipher = [] {
    constexpr std::array<unsigned char, 8> kMask = {0x5A, 0x3C, 0x96, 0x0F, 0xA5, 0xC3, 0x69, 0xF0};
    constexpr std::array<unsigned char, 8> kSeed = {0x11, 0x59, 0xFA, 0x62, 0xE4, 0xA1, 0x08, 0x9D};
    std::array<unsigned char, 8> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = kMask[i] ^ kSeed[i];
    return Des(key);
  }();
  return cipher;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
       pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UpToFirstZero(const std::array<unsigned char, kBufferSize>& buffer) {
  std::size_t n = 0;
  while (n < buffer.size() && buffer[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(buffer.data()), n);
}

}  // namespace

std::string EncodePassword(std::string_view password) {
  if (password.empty()) return {};
  // Password, its terminating zero, and zeros after it; the length rule below can reach past
  // the terminator by up to 7 bytes.
  std::array<unsigned char, kBufferSize + 8> buffer{};
  const std::size_t n = std::min(password.size(), kBufferSize - 1);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(password[i]);

  // Not rounded to a multiple of 8: stored files depend on this length.
  const std::size_t length = n % 8 == 0 ? n : n + 8;
  Cipher().EncryptBlock(buffer.data());  // only the first block is enciphered

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (std::size_t i = 0; i < length; ++i) {
    hex.push_back(kHex[buffer[i] >> 4]);
    hex.push_back(kHex[buffer[i] & 0x0F]);
  }
  return ReplaceAll(hex, "\n", kEscapedLineFeed);
}

std::string DecodePassword(std::string_view stored, std::string_view rev) {
  if (stored.empty()) return {};
  std::array<unsigned char, kBufferSize> buffer{};

  if (rev.empty()) {
    for (std::size_t j = 0; j < stored.size() / 2 && j < kBufferSize - 1; ++j) {
      buffer[j] = static_cast<unsigned char>(stored[2 * j + 1]);
    }
    return UpToFirstZero(buffer);
  }

  const std::string text = ReplaceAll(stored, kEscapedLineFeed, "\n");
  if (rev < std::string_view("1.46")) {
    // Raw scrambled bytes; the last byte of the buffer stays zero as a terminator.
    for (std::size_t i = 0; i < text.size() && i < kBufferSize - 1; ++i) {
      buffer[i] = static_cast<unsigned char>(text[i]);
    }
  } else {
    for (std::size_t i = 0; i + 1 < text.size() && i / 2 < kBufferSize - 1; i += 2) {
      const int high = HexValue(text[i]);
      const int low = HexValue(text[i + 1]);
      if (high < 0 || low < 0) break;  // the hexadecimal form ends at the first bad digit
      buffer[i / 2] = static_cast<unsigned char>(high << 4 | low);
    }
  }
  Cipher().DecryptBlock(buffer.data());
  return UpToFirstZero(buffer);
}

}  // namespace kitemail
