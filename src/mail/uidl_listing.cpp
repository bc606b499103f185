#include "mail/uidl_listing.h"

#include <unordered_set>

#include "text/cp932.h"

namespace kitemail {

std::vector<std::string> SplitUidlListing(std::string_view listing, int count) {
  // `count` comes from the server: it bounds the loop but sizes nothing.
  std::vector<std::string> ids;
  std::string_view rest = listing;
  for (int n = 0; n < count; ++n) {
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos) break;
    std::string_view id = TrimLeft(rest.substr(space + 1));
    const std::size_t cr = id.find('\r');
    if (cr != std::string_view::npos) {
      rest = TrimLeft(id.substr(cr));
      id = id.substr(0, cr);
    } else {
      rest = {};
    }
    ids.emplace_back(TrimRight(id));
  }
  return ids;
}

std::vector<std::size_t> NewMessagePositions(const std::vector<std::string>& current,
                                             const std::vector<std::string>& previous) {
  const std::unordered_set<std::string_view> seen(previous.begin(), previous.end());
  std::vector<std::size_t> positions;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (seen.count(current[i]) == 0) positions.push_back(i);
  }
  return positions;
}

}  // namespace kitemail
