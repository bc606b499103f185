#include "junk/charset_conversion.h"

#include "text/charset_convert.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

// Bytes of the character that starts at `c`, so that one bad character becomes one "?".
std::size_t CharacterLength(WordCharset charset, unsigned char c) {
  if (charset == WordCharset::kUtf8) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
  }
  if (c == 0x8F) return 3;                // EUC-JP: JIS X 0212
  return c >= 0x8E && c != 0xFF ? 2 : 1;  // EUC-JP: double byte, or half-width kana
}

}  // namespace

WordCharset ClassifyCharset(std::string_view name) {
  const std::string upper = UpperAscii(name);
  if (upper == "UTF-8" || upper == "UTF8") return WordCharset::kUtf8;
  if (upper == "EUC-JP" || upper == "EUCJP" || upper == "X-EUC-JP") return WordCharset::kEucJp;
  return WordCharset::kRaw;
}

std::string ToCp932(std::string_view text, WordCharset charset) {
  if (charset == WordCharset::kRaw) return std::string(text);
  return ConvertCharset(text, charset == WordCharset::kUtf8 ? "UTF-8" : "EUC-JP", "CP932",
                        [charset](std::string_view at) {
                          return CharacterLength(charset, static_cast<unsigned char>(at[0]));
                        });
}

}  // namespace kitemail
