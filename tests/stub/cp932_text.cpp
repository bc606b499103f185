/*
 * Converts UTF-8 test text into other charsets through iconv, so tests can build the exact bytes
 * the program reads and writes; Sjis is simply Encode with CP932.
 */
#include "stub/cp932_text.h"

#include <iconv.h>

#include <cstdlib>
#include <stdexcept>

namespace kitemail::test {

std::string Sjis(std::string_view utf8) {
  return Encode(utf8, "CP932");
}

std::string Encode(std::string_view utf8, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv CP932 unavailable");
  std::string out(utf8.size() * 3 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  std::size_t r = iconv(cd, &in, &in_left, &dst, &out_left);
  // The call with null input flushes any pending shift state, which stateful charsets such as
  // ISO-2022-JP need to end in their initial state; a failure in either call makes the function
  // throw.
  if (r != static_cast<std::size_t>(-1)) r = iconv(cd, nullptr, nullptr, &dst, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1))
    throw std::runtime_error(std::string("text not in ") + charset);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace kitemail::test
