#include "platform/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "text/cp932.h"

namespace kitemail {

std::string TerminalEncodingFor(int fd) {
  if (::isatty(fd) != 1) return {};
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
  iconv_t cd = iconv_open(encoding.c_str(), "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &in_left, &dst, &out_left);
    out.append(buffer, sizeof buffer - out_left);
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    const std::size_t skip =
        IsCp932LeadByte(static_cast<unsigned char>(*in)) && in_left >= 2 ? 2 : 1;
    in += skip;
    in_left -= skip;
    out.push_back('?');
  }
  iconv_close(cd);
  return out;
}

}  // namespace kitemail
