// Any captured UIDL listing, with any count: at most `count` identifiers, none with a CR or
// surrounding white space, the same whether the listing arrives whole or in pieces, and the
// comparison with the previous list stays consistent.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mail/uidl_listing.h"
#include "text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Small counts, and now and then an absurd one: a server's count must size nothing.
  const int count = data[0] == 255 ? 2'000'000'000 : data[0] * 4;
  const std::size_t piece = 1 + data[1] % 16;
  const std::string_view listing(reinterpret_cast<const char*>(data + 2), size - 2);
  const kitemail::SeenList ids = kitemail::SplitUidlListing(listing, count);
  if (ids.size() > static_cast<std::size_t>(count)) std::abort();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].find('\r') != std::string_view::npos) std::abort();
    if (kitemail::Trim(ids[i]).size() != ids[i].size()) std::abort();
  }
  kitemail::UidlListingParser parser(count);
  for (std::size_t at = 0; at < listing.size(); at += piece) parser.Feed(listing.substr(at, piece));
  if (!(parser.Finish() == ids)) std::abort();
  // Compared with itself nothing is new; compared with nothing everything is.
  if (!kitemail::NewMessagePositions(ids, ids).empty()) std::abort();
  if (kitemail::NewMessagePositions(ids, {}).size() != ids.size()) std::abort();
  return 0;
}
