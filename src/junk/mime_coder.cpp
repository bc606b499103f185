/*
 * Decodes base64 and quoted-printable text into a caller's buffer and decodes header text made of
 * encoded words. EncodedWordCoder::Decode scans for "=?charset?letter?text?=" words, decodes each
 * word's text with DecodeBase64 or DecodeQuotedPrintable into a scratch string, converts it with
 * ToCp932 by its classified charset, and copies the plain text between words. The encoders fill
 * the caller's buffer group by group and stop before a group that would not fit. Decoded and
 * Encoded wrap these calls in strings sized by the given capacity or by GetEncodedLength.
 */
#include "junk/mime_coder.h"

#include <vector>

#include "junk/charset_conversion.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet gives -1, padding '=' included, so DecodeBase64 stops at the
// first padding byte.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The digit rule of quoted-printable: '0'-'9' and 'A'-'F'. The second digit is taken by this
// rule without a check of its own, as encoders in the wild have always been read.
int HexDigitValue(unsigned char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

bool IsUpperHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Four 6-bit values make 24 bits, written high byte first: "TWFu" gives 19, 22, 5, 46, so the
// group is 0x4D616E, which is "Man". CR and LF are skipped wherever they appear.
std::size_t DecodeBase64(std::string_view in, char* out, std::size_t capacity) {
  std::size_t written = 0;
  unsigned group = 0;
  int values = 0;
  for (unsigned char c : in) {
    if (c == '\r' || c == '\n') continue;
    const int v = Base64Value(c);
    if (v < 0) break;
    group = (group << 6) | static_cast<unsigned>(v);
    if (++values == 4) {
      for (int shift = 16; shift >= 0 && written < capacity; shift -= 8) {
        out[written++] = static_cast<char>(group >> shift);
      }
      if (written >= capacity) return written;
      group = 0;
      values = 0;
    }
  }
  // A trailing group of two or three values carries one or two bytes.
  if (values >= 2) {
    // The leftover values are shifted up to fill 24 bits: "TWE" gives 0x4D6100, and its first two
    // bytes are "Ma". A single leftover value carries no byte.
    group <<= 6 * (4 - values);
    for (int i = 0; i < values - 1 && written < capacity; ++i) {
      out[written++] = static_cast<char>(group >> (16 - 8 * i));
    }
  }
  return written;
}

std::size_t DecodeQuotedPrintable(std::string_view in, bool q_rule, char* out,
                                  std::size_t capacity) {
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < in.size() && written < capacity) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (c != '=') {
      out[written++] = q_rule && c == '_' ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    // A '=' with fewer than two bytes after it ends the decoding, and that '=' is not written.
    if (in.size() - i < 3) break;  // fewer than two bytes follow
    const auto a = static_cast<unsigned char>(in[i + 1]);
    const auto b = static_cast<unsigned char>(in[i + 2]);
    // Only the first digit is checked, so "=3D" gives 0x3D.
    if (IsUpperHexDigit(a)) {
      out[written++] = static_cast<char>((HexDigitValue(a) << 4) | HexDigitValue(b));
      i += 3;
    } else if (a == '\r' && b == '\n') {
      i += 3;  // soft line break
    } else {
      // The '=' is dropped and the byte after it is kept, and b is read again as ordinary input.
      out[written++] = static_cast<char>(a);
      i += 2;
    }
  }
  return written;
}

bool AllWhiteSpace(std::string_view text) {
  return Trim(text).empty();
}

}  // namespace

std::string MimeCoder::Decoded(std::size_t capacity) const {
  std::string out(capacity, '\0');
  out.resize(Decode(out.data(), capacity));
  return out;
}

std::string MimeCoder::Encoded() const {
  std::string out(GetEncodedLength(), '\0');
  out.resize(Encode(out.data(), out.size()));
  return out;
}

// In header mode a space becomes '_'. Printable ASCII other than '=', '?' and '_' passes
// unchanged, and in body mode white space, '?' and '_' pass too. Every other byte becomes "=XX",
// so 0x82 gives "=82".
std::size_t QuotedPrintableCoder::Encode(char* out, std::size_t capacity) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t written = 0;
  for (unsigned char c : input_) {
    const bool plain = c > 0x20 && c < 0x7F && c != '=' && c != '?' && c != '_';
    if (header_mode_ && c == ' ') {
      if (written + 1 > capacity) break;
      out[written++] = '_';
    } else if (plain || (!header_mode_ && (c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
                                           c == '?' || c == '_'))) {
      if (written + 1 > capacity) break;
      out[written++] = static_cast<char>(c);
    } else {
      if (written + 3 > capacity) break;
      out[written++] = '=';
      out[written++] = kHex[c >> 4];
      out[written++] = kHex[c & 0x0F];
    }
  }
  return written;
}

std::size_t QuotedPrintableCoder::Decode(char* out, std::size_t capacity) const {
  return DecodeQuotedPrintable(input_, header_mode_, out, capacity);
}

std::size_t Base64Coder::GetEncodedLength() const {
  // Each started group of three bytes gives four characters, so ten bytes give 16. With line
  // breaks, two bytes are added per 76 characters, plus two more.
  const std::size_t plain = (input_.size() + 2) / 3 * 4;
  return line_breaks_ ? plain + plain / 76 * 2 + 2 : plain;
}

std::size_t Base64Coder::Encode(char* out, std::size_t capacity) const {
  std::size_t written = 0;
  std::size_t line = 0;
  for (std::size_t i = 0; i < input_.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, input_.size() - i);
    unsigned group = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      group = (group << 8) | (j < n ? static_cast<unsigned char>(input_[i + j]) : 0u);
    }
    // The break goes in before a group, so lines hold 19 groups and no CR LF follows the last one.
    if (line_breaks_ && line == 76) {
      if (written + 2 > capacity) break;
      out[written++] = '\r';
      out[written++] = '\n';
      line = 0;
    }
    if (written + 4 > capacity) break;
    for (std::size_t j = 0; j < 4; ++j) {
      // A group holding n input bytes gives n+1 digits, and the rest of the four are '='. One byte
      // gives two digits and "==".
      out[written++] = j <= n ? kBase64Alphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    line += 4;
  }
  return written;
}

std::size_t Base64Coder::Decode(char* out, std::size_t capacity) const {
  return DecodeBase64(input_, out, capacity);
}

std::size_t EncodedWordCoder::GetEncodedLength() const {
  // The 7 counts "=?", "?", the letter, "?" and "?=". The larger of the B and Q sizes is taken
  // because either encoding may be chosen.
  return charset_.size() + 7 +
         std::max(Base64Coder(input_).GetEncodedLength(),
                  QuotedPrintableCoder(input_, true).GetEncodedLength());
}

std::size_t EncodedWordCoder::Encode(char* out, std::size_t capacity) const {
  // Any letter other than Q or q is encoded as B.
  const bool q = letter_ == 'Q' || letter_ == 'q';
  const std::string text =
      q ? QuotedPrintableCoder(input_, true).Encoded() : Base64Coder(input_).Encoded();
  const std::string word = "=?" + charset_ + "?" + (q ? "Q" : "B") + "?" + text + "?=";
  // The word is written whole or not at all.
  if (word.size() > capacity) return 0;
  word.copy(out, word.size());
  return word.size();
}

std::size_t EncodedWordCoder::Decode(char* out, std::size_t capacity) const {
  const std::string_view in = input_;
  std::size_t written = 0;
  std::size_t q = 0;
  while (q < in.size() && written < capacity) {
    if (in.compare(q, 2, "=?") == 0) {
      const std::size_t first = in.find('?', q + 2);
      if (first != std::string_view::npos && first + 2 < in.size() && in[first + 2] == '?') {
        const std::string_view charset = in.substr(q + 2, first - (q + 2));
        const char letter = in[first + 1];
        const std::size_t text_start = first + 3;
        if (text_start < in.size() &&
            (letter == 'b' || letter == 'B' || letter == 'q' || letter == 'Q')) {
          std::size_t text_end = in.find("?=", text_start);
          if (text_end == std::string_view::npos) text_end = in.size();
          const std::string_view text = in.substr(text_start, text_end - text_start);

          // Neither decoder writes more bytes than its input, so this scratch size never cuts a
          // word.
          std::string bytes(text.size() + 2, '\0');
          bytes.resize(letter == 'b' || letter == 'B'
                           ? DecodeBase64(text, bytes.data(), bytes.size())
                           : DecodeQuotedPrintable(text, true, bytes.data(), bytes.size()));
          bytes = ToCp932(bytes, ClassifyCharset(charset));
          const std::size_t n = std::min(bytes.size(), capacity - written);
          bytes.copy(out + written, n);
          written += n;

          // For a word with no closing "?=", q passes the end of the input and the loop ends.
          q = text_end + 2;
          continue;
        }
      }
    }
    // Plain text up to the next "=?"; white space alone between two words is dropped.
    const std::size_t next = in.find("=?", q + 1);
    std::size_t end = in.size();
    if (next != std::string_view::npos) {
      end = next;
      // A run of white space after the start and before another "=?" is dropped, so "=?x?B?QQ==?=
      // =?x?B?Qg==?=" decodes to "AB".
      if (q != 0 && AllWhiteSpace(in.substr(q, next - q))) {
        q = next;
        continue;
      }
    }
    const std::size_t n = std::min(end - q, capacity - written);
    in.copy(out + written, n, q);
    written += n;
    q = end;
  }
  return written;
}

}  // namespace kitemail
