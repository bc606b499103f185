// Byte-string helpers for code page 932 (Shift_JIS) text.
//
// Every search in the mail and junk code starts a match only on a character boundary: a lead
// byte (0x81-0x9F, 0xE0-0xFC) takes the next byte with it, so the ASCII-looking second byte of a
// double-byte character ('ア' is 0x83 0x41) is never mistaken for a character of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kitemail {

constexpr std::size_t kNotFound = std::string_view::npos;

constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Tab, line feed, vertical tab, form feed, carriage return and space; bytes of 0x80 and above
// are never white space.
constexpr bool IsWhiteSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Byte offset of the first match of `needle` in `text` that starts on a character boundary at
// or after `from`, which must itself be a boundary; kNotFound when there is none. An empty
// needle matches at `from`.
std::size_t FindCp932(std::string_view text, std::string_view needle, std::size_t from = 0);

inline bool ContainsCp932(std::string_view text, std::string_view needle) {
  return FindCp932(text, needle) != kNotFound;
}

// A text searched many times, as by a long deny list. Where its characters start, and which bytes
// and pairs of adjacent bytes occur in it, are worked out once: a needle with a pair the text
// lacks cannot occur, so most searches for absent words end at a table lookup.
class Cp932Text {
 public:
  explicit Cp932Text(std::string_view text) : text_(text) {}
  std::string_view text() const { return text_; }
  // Not for concurrent use: the first search builds the index.
  std::size_t Find(std::string_view needle);
  bool Contains(std::string_view needle) { return Find(needle) != kNotFound; }

 private:
  void BuildIndex();
  bool HasByte(unsigned char b) const { return bytes_[b >> 6] >> (b & 63) & 1; }
  bool HasPair(unsigned pair) const { return pairs_[pair >> 6] >> (pair & 63) & 1; }

  std::string_view text_;
  bool indexed_ = false;
  std::basic_string<bool> starts_;  // starts_[i]: a character starts at byte i
  std::array<std::uint64_t, 256 / 64> bytes_{};
  std::array<std::uint64_t, 65536 / 64> pairs_{};
};

// White space removed from both ends, from the start only or from the end only.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

// Whether `text`, upper-cased, contains `upper_needle` (given in upper case) at a character
// boundary; the same as ContainsCp932(UpperAscii(text), upper_needle), without the copy.
bool ContainsNoCase(std::string_view text, std::string_view upper_needle);

// Byte-wise equality with ASCII letters compared without regard to case (protocol names such as
// HTTP header names and POP3 status words).
bool EqualsNoCase(std::string_view a, std::string_view b);

// Upper-cases the ASCII letters a-z only; every other character stays, and so does the trail
// byte of a double-byte character even where it falls in the range of 'a' to 'z'.
std::string UpperAscii(std::string_view text);

// The longest prefix of `text` of at most `max_bytes` bytes that does not end inside a
// double-byte character.
std::string_view CutToBytes(std::string_view text, std::size_t max_bytes);

}  // namespace kitemail
