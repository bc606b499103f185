/*
 * Implements the Shift_JIS byte-string helpers: boundary-aware search, ASCII-only case folding,
 * trimming and cutting to a byte limit. The searches let std::string_view::find propose candidates
 * and accept one only where a forward walk over character starts lands exactly on it. Cp932Text
 * instead builds everything on its first Find: bitmaps of the byte values and adjacent byte pairs
 * present, and a per-offset start flag. Later searches then reject absent needles and test
 * boundaries by lookup.
 */
#include "text/cp932.h"

namespace kitemail {

// The library's search proposes candidates quickly; a walker over character starts, which only
// ever moves forward, tells whether a candidate begins a character.
std::size_t FindCp932(std::string_view text, std::string_view needle, std::size_t from) {
  std::size_t boundary = from;
  for (std::size_t at = text.find(needle, from); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    while (boundary < at) {
      boundary += IsCp932LeadByte(static_cast<unsigned char>(text[boundary])) ? 2 : 1;
    }
    // A walk that overshoots means the candidate is a trail byte. For example, with text 0x83 0x41
    // 'A' and needle 'A', the candidate 1 makes boundary jump 0→2, so it is rejected. The next
    // candidate 2 equals boundary and is returned.
    if (boundary == at) return at;
  }
  return kNotFound;
}

void Cp932Text::BuildIndex() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  const std::size_t n = text_.size();
  starts_.assign(n + 1, false);
  for (std::size_t i = 0; i < n; ++i) {
    // Bit (b & 63) of word (b >> 6) marks byte value b; for example, 0x83 (131) sets bit 3 of word
    // 2.
    bytes_[bytes[i] >> 6] |= std::uint64_t{1} << (bytes[i] & 63);
    if (i + 1 < n) {
      // The pair key is first byte × 256 + second byte (0..65535). Pairs are recorded at every
      // offset, not only at character starts.
      const unsigned pair = static_cast<unsigned>(bytes[i]) << 8 | bytes[i + 1];
      pairs_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
    }
  }
  for (std::size_t i = 0; i < n; i += IsCp932LeadByte(bytes[i]) ? 2 : 1) starts_[i] = true;
  starts_[n] = true;  // an empty needle matches at the end too
  indexed_ = true;
}

std::size_t Cp932Text::Find(std::string_view needle) {
  if (!indexed_) BuildIndex();
  // This is only a filter. A byte or adjacent pair of the needle that is missing from the text
  // rules the needle out, but passing it says nothing about boundaries.
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const auto b = static_cast<unsigned char>(needle[i]);
    if (!HasByte(b)) return kNotFound;
    if (i + 1 < needle.size() &&
        !HasPair(static_cast<unsigned>(b) << 8 | static_cast<unsigned char>(needle[i + 1]))) {
      return kNotFound;
    }
  }
  for (std::size_t at = text_.find(needle); at != std::string_view::npos;
       at = text_.find(needle, at + 1)) {
    // starts_ has n+1 entries, so an empty needle, which find reports at offset 0, is looked up
    // without going out of range.
    if (starts_[at]) return at;
  }
  return kNotFound;
}

std::string_view TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsWhiteSpace(static_cast<unsigned char>(text[n - 1]))) --n;
  return text.substr(0, n);
}

std::string_view Trim(std::string_view text) {
  return TrimRight(TrimLeft(text));
}

bool ContainsNoCase(std::string_view text, std::string_view upper_needle) {
  const auto same = [](char byte, char upper) {
    return byte == upper || (upper >= 'A' && upper <= 'Z' && byte == upper + ('a' - 'A'));
  };
  const std::size_t n = upper_needle.size();
  std::size_t boundary = 0;
  // `at + n <= size` keeps every compared byte inside text. An empty needle skips the inner loop
  // and matches at offset 0.
  for (std::size_t at = 0; at + n <= text.size(); ++at) {
    // Only whole single-byte characters fold: the second byte of a double-byte character stays.
    std::size_t k = 0;
    bool trail = false;
    while (k < n &&
           (trail ? text[at + k] == upper_needle[k] : same(text[at + k], upper_needle[k]))) {
      // A lead byte in the needle makes the next byte compare exactly. So needle 0x83 0x41 ('ア')
      // matches text 0x83 0x41 but not 0x83 0x61.
      trail = !trail && IsCp932LeadByte(static_cast<unsigned char>(upper_needle[k]));
      ++k;
    }
    if (k < n) continue;
    // Same forward walk as FindCp932; boundary persists across candidates because they arrive in
    // increasing order.
    while (boundary < at) {
      boundary += IsCp932LeadByte(static_cast<unsigned char>(text[boundary])) ? 2 : 1;
    }
    if (boundary == at) return true;
  }
  return false;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a-z are shifted by 32 to A-Z; every other byte is compared as it is.
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(c)) {
      ++i;  // the trail byte belongs to a double-byte character, whatever its value
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string_view CutToBytes(std::string_view text, std::size_t max_bytes) {
  // A text already within the limit is returned whole, whatever its last byte is.
  if (text.size() <= max_bytes) return text;
  std::size_t end = 0;
  while (end < max_bytes) {
    const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    // A double-byte character that would end past the limit stops the cut before it. For example,
    // 'A' 0x83 0x41 with max_bytes 2 gives "A".
    if (end + width > max_bytes) break;
    end += width;
  }
  return text.substr(0, end);
}

}  // namespace kitemail
