/*
 * Converts text between charsets with iconv, collecting output through a 1024-byte buffer that is
 * appended to the result after every iconv call. When iconv stops on a character it cannot convert
 * or on cut-short input, one '?' is written. The caller's length callback then says how many input
 * bytes to skip, and the conversion state is reset before converting resumes.
 */
#include "text/charset_convert.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kitemail {

std::string ConvertCharset(std::string_view text, const char* from, const char* to,
                           const std::function<std::size_t(std::string_view)>& character_length) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &in_left, &dst, &out_left);
    out.append(buffer, sizeof buffer - out_left);
    // A non-error return means all input was consumed. E2BIG only means the buffer filled, so the
    // loop simply calls iconv again with an emptied buffer.
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (not convertible, or a bad byte) or EINVAL (cut short): one "?" for the character.
    const std::size_t skip =
        std::clamp<std::size_t>(character_length(std::string_view(in, in_left)), 1, in_left);
    in += skip;
    // The skip is clamped to 1..in_left, so each bad character always advances the input and never
    // steps past its end.
    in_left -= skip;
    out.push_back('?');
    // Resets any shift state left by the failed character, so the text after the '?' starts
    // cleanly.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace kitemail
