// Reading the captured UIDL listing: one identifier per message, in message-number order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/seen_list.h"

namespace kitemail {

// Splits a captured listing (lines end in CR) into identifiers as its pieces arrive, so that a
// large listing is never held whole. Each line's message number is skipped, not read: the n-th
// identifier belongs to message n. An identifier is the text after the first space, with the
// white space around it trimmed.
class UidlListingParser {
 public:
  // At most `count` identifiers; the count comes from the server and sizes nothing.
  explicit UidlListingParser(int count);
  void Feed(std::string_view captured);
  // The identifiers; the parser is spent.
  SeenList Finish();

 private:
  enum class State { kSeekSpace, kSkipBlanks, kInId, kSkipToNext };
  void EndId();

  std::size_t limit_;
  State state_ = State::kSeekSpace;
  std::string id_;
  SeenList ids_;
};

// The whole listing at once.
SeenList SplitUidlListing(std::string_view listing, int count);

// Positions in `current` of the identifiers that `previous` does not hold, last position first
// (newest messages first). Linear in the sizes of both lists.
std::vector<std::size_t> NewMessagePositions(const SeenList& current, const SeenList& previous);

}  // namespace kitemail
