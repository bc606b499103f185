// DES (FIPS PUB 46) on single 8-byte blocks. Used only to scramble passwords in the settings
// file; it is not a security measure (the key is built into the program).
#pragma once

#include <array>
#include <cstdint>

namespace kitemail {

class Des {
 public:
  // The first byte of the key is the most significant byte of the 64-bit key; parity bits are
  // ignored as the standard says.
  explicit Des(const std::array<unsigned char, 8>& key);

  // Enciphers or deciphers one block in place; block[0] is the most significant byte.
  void EncryptBlock(unsigned char block[8]) const;
  void DecryptBlock(unsigned char block[8]) const;

 private:
  std::uint64_t Crypt(std::uint64_t block, bool decrypt) const;

  std::array<std::uint64_t, 16> subkeys_{};  // 48-bit round keys
};

}  // namespace kitemail
