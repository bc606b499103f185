/*
 * Rebuilds a text-mode reader with a fixed-size buffer over content held in memory. ToTextMode
 * runs first, SplitLineReads then cuts the result into reads, and WithoutLineFeed strips each
 * read.
 */
#include "settings/line_reads.h"

namespace kitemail {

std::string ToTextMode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out.push_back(raw[i]);
  }
  return out;
}

std::vector<std::string_view> SplitLineReads(std::string_view text) {
  std::vector<std::string_view> reads;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    // A line of 1200 bytes plus its LF gives reads of 511, 511 and 179 bytes, and only the last
    // read holds the LF.
    if (end - pos > kMaxLineRead) end = pos + kMaxLineRead;
    std::string_view read = text.substr(pos, end - pos);
    reads.push_back(read.substr(0, read.find('\0')));
    pos = end;
  }
  return reads;
}

std::string_view WithoutLineFeed(std::string_view read) {
  if (!read.empty() && read.back() == '\n') read.remove_suffix(1);
  return read;
}

}  // namespace kitemail
