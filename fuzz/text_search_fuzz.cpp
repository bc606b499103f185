// The fast searches against the plain one on any text: the indexed search and the
// case-insensitive search must give exactly the answers of the boundary-by-boundary search.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/cp932.h"

namespace {

// The obvious search: compare at every character start.
std::size_t Reference(std::string_view text, std::string_view needle) {
  for (std::size_t i = 0; i + needle.size() <= text.size();) {
    if (text.substr(i, needle.size()) == needle) return i;
    i += kitemail::IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return kitemail::kNotFound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t needle_size = data[0] % 8;
  if (size - 1 < needle_size) return 0;
  const std::string_view needle(reinterpret_cast<const char*>(data + 1), needle_size);
  const std::string_view text(reinterpret_cast<const char*>(data + 1 + needle_size),
                              size - 1 - needle_size);
  const std::size_t expected = Reference(text, needle);
  if (kitemail::FindCp932(text, needle) != expected) std::abort();
  kitemail::Cp932Text indexed(text);
  if (indexed.Find(needle) != expected) std::abort();
  const std::string upper_needle = kitemail::UpperAscii(needle);
  if (kitemail::ContainsNoCase(text, upper_needle) !=
      (Reference(kitemail::UpperAscii(text), upper_needle) != kitemail::kNotFound)) {
    std::abort();
  }
  return 0;
}
