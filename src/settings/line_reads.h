// The way the settings file and the word lists are read: in text mode (CR LF becomes LF), one
// read of at most 511 bytes at a time, so a longer line arrives as several reads. Files written
// by earlier versions depend on exactly this reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

constexpr std::size_t kMaxLineRead = 511;

// The file's bytes as a text-mode reader sees them: every CR LF becomes LF.
std::string ToTextMode(std::string_view raw);

// The successive reads over text-mode content. Each read ends after a LF or after
// kMaxLineRead bytes; it keeps its LF, and is cut at a zero byte, as a C string would be.
std::vector<std::string_view> SplitLineReads(std::string_view text);

// A read without its final LF.
std::string_view WithoutLineFeed(std::string_view read);

}  // namespace kitemail
