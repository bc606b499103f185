// Tests write Japanese text in UTF-8 and compare it with the program's code page 932 bytes.
#pragma once

#include <string>
#include <string_view>

namespace kitemail::test {

// The code page 932 bytes of UTF-8 `text`; fails the test program on text CP932 cannot hold.
std::string Sjis(std::string_view utf8);

// The bytes of UTF-8 `text` in `charset` (an iconv name such as "ISO-2022-JP" or "EUC-JP").
std::string Encode(std::string_view utf8, const char* charset);

}  // namespace kitemail::test
