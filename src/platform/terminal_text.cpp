/*
 * Finds the encoding of a terminal's locale and converts code page 932 text into it; an empty
 * encoding passes the bytes through unchanged.
 */
#include "platform/terminal_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>

#include "text/charset_convert.h"
#include "text/cp932.h"

namespace kitemail {

std::string TerminalEncodingFor(int fd) {
  if (::isatty(fd) != 1) return {};
  // Without this the process keeps the C locale, and nl_langinfo reports that locale's codeset
  // instead.
  std::setlocale(LC_CTYPE, "");
  std::string codeset = nl_langinfo(CODESET);
  const std::string upper = UpperAscii(codeset);
  if (upper == "CP932" || upper == "SHIFT_JIS" || upper == "SJIS" || upper == "WINDOWS-31J") {
    return {};
  }
  return codeset;
}

std::string FromCp932(std::string_view text, const std::string& encoding) {
  if (encoding.empty()) return std::string(text);
  return ConvertCharset(text, "CP932", encoding.c_str(), [](std::string_view at) {
    return IsCp932LeadByte(static_cast<unsigned char>(at[0])) ? std::size_t{2} : std::size_t{1};
  });
}

}  // namespace kitemail
