// Any captured UIDL listing: at most `count` identifiers, none with a CR or surrounding white
// space, and the comparison with the previous list stays consistent.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mail/uidl_listing.h"
#include "text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int count = data[0] * 4;
  const std::string_view listing(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<std::string> ids = kitemail::SplitUidlListing(listing, count);
  if (static_cast<int>(ids.size()) > count) std::abort();
  for (const std::string& id : ids) {
    if (id.find('\r') != std::string::npos) std::abort();
    if (kitemail::Trim(id).size() != id.size()) std::abort();
  }
  // Compared with itself nothing is new; compared with nothing everything is.
  if (!kitemail::NewMessagePositions(ids, ids).empty()) std::abort();
  if (kitemail::NewMessagePositions(ids, {}).size() != ids.size()) std::abort();
  return 0;
}
