// Reading the captured UIDL listing: one identifier per message, in message-number order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

// At most `count` identifiers. Each line's message number is skipped, not read: the n-th
// identifier belongs to message n. Lines end in CR (the captured form).
std::vector<std::string> SplitUidlListing(std::string_view listing, int count);

}  // namespace kitemail
