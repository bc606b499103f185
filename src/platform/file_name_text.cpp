#include "platform/file_name_text.h"

#include "text/charset_convert.h"

namespace kitemail {

namespace {

// Bytes of the UTF-8 sequence that starts at the front of `at`, 1 for a stray byte.
std::size_t Utf8SequenceLength(std::string_view at) {
  const auto lead = static_cast<unsigned char>(at.front());
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  }
  if (length > at.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::string FileNameToCp932(std::string_view name) {
  return ConvertCharset(name, "UTF-8", "CP932", Utf8SequenceLength);
}

}  // namespace kitemail
