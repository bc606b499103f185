#include "mail/uidl_listing.h"

#include "text/cp932.h"

namespace kitemail {

UidlListingParser::UidlListingParser(int count)
    : limit_(count > 0 ? static_cast<std::size_t>(count) : 0) {}

void UidlListingParser::EndId() {
  ids_.push_back(TrimRight(id_));
  id_.clear();
}

void UidlListingParser::Feed(std::string_view captured) {
  for (const char c : captured) {
    if (ids_.size() >= limit_) return;
    const bool blank = IsWhiteSpace(static_cast<unsigned char>(c));
    switch (state_) {
      case State::kSeekSpace:  // the message number, or whatever precedes the first space
        if (c == ' ') state_ = State::kSkipBlanks;
        break;
      case State::kSkipBlanks:  // blanks (line ends too) before the identifier
        if (!blank) {
          id_.push_back(c);
          state_ = State::kInId;
        }
        break;
      case State::kInId:
        if (c == '\r') {
          EndId();
          state_ = State::kSkipToNext;
        } else {
          id_.push_back(c);
        }
        break;
      case State::kSkipToNext:  // blanks before the next line's message number
        if (!blank) state_ = State::kSeekSpace;
        break;
    }
  }
}

SeenList UidlListingParser::Finish() {
  // A listing that ends inside an identifier, or right after its space, still gives it.
  if (ids_.size() < limit_ && (state_ == State::kInId || state_ == State::kSkipBlanks)) EndId();
  state_ = State::kSeekSpace;
  return std::move(ids_);
}

SeenList SplitUidlListing(std::string_view listing, int count) {
  UidlListingParser parser(count);
  parser.Feed(listing);
  return parser.Finish();
}

std::vector<std::size_t> NewMessagePositions(const SeenList& current, const SeenList& previous) {
  const SeenIndex seen(previous);
  std::vector<std::size_t> positions;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (!seen.Contains(current[i])) positions.push_back(i);
  }
  return positions;
}

}  // namespace kitemail
