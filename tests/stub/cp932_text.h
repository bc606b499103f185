// Tests write Japanese text in UTF-8 and compare it with the program's code page 932 bytes.
#pragma once

#include <string>
#include <string_view>

namespace kitemail::test {

// The code page 932 bytes of UTF-8 `text`; fails the test program on text CP932 cannot hold.
std::string Sjis(std::string_view utf8);

}  // namespace kitemail::test
