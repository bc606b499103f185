// The judge-and-move pass over an inbox listing: each unread message is judged (and junk moved
// away) by the caller's judge; the unread messages that stay are counted and listed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/httpmail_multistatus.h"

namespace kitemail {

// 1: junk, moved; 0: kept; -1: not judged (kept).
using MessageSweeper = std::function<int(std::string_view url)>;

struct InboxCount {
  int count = 0;
  std::string urls;  // the URLs of the counted messages, each followed by "\n"
};

// Read messages are passed over. An unread message that stays but whose listing lacks its
// content length ends the pass: the listing is taken as cut off there.
InboxCount SweepInbox(const std::vector<ListedMessage>& listing, const MessageSweeper& sweep);

}  // namespace kitemail
