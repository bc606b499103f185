// Reading the captured UIDL listing: one identifier per message, in message-number order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

// At most `count` identifiers. Each line's message number is skipped, not read: the n-th
// identifier belongs to message n. Lines end in CR (the captured form).
std::vector<std::string> SplitUidlListing(std::string_view listing, int count);

// Positions in `current` of the identifiers that `previous` does not hold, last position first
// (newest messages first). Linear in the sizes of both lists.
std::vector<std::size_t> NewMessagePositions(const std::vector<std::string>& current,
                                             const std::vector<std::string>& previous);

}  // namespace kitemail
