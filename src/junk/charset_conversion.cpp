#include "junk/charset_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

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

class Iconv {
 public:
  explicit Iconv(const char* from) : cd_(iconv_open("CP932", from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

WordCharset ClassifyCharset(std::string_view name) {
  const std::string upper = UpperAscii(name);
  if (upper == "UTF-8" || upper == "UTF8") return WordCharset::kUtf8;
  if (upper == "EUC-JP" || upper == "EUCJP" || upper == "X-EUC-JP") return WordCharset::kEucJp;
  return WordCharset::kRaw;
}

std::string ToCp932(std::string_view text, WordCharset charset) {
  if (charset == WordCharset::kRaw) return std::string(text);
  Iconv iconv_state(charset == WordCharset::kUtf8 ? "UTF-8" : "EUC-JP");
  if (!iconv_state.ok()) return std::string(text);

  std::string out;
  out.reserve(text.size());
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t r = iconv(iconv_state.get(), &in, &in_left, &dst, &out_left);
    out.append(buffer, sizeof buffer - out_left);
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (no such character in code page 932, or a bad byte) or EINVAL (cut short).
    const std::size_t skip =
        std::min(in_left, CharacterLength(charset, static_cast<unsigned char>(*in)));
    in += skip;
    in_left -= skip;
    out.push_back('?');
    iconv(iconv_state.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace kitemail
