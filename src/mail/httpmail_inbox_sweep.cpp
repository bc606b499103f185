#include "mail/httpmail_inbox_sweep.h"

namespace kitemail {

InboxCount SweepInbox(const std::vector<ListedMessage>& listing, const MessageSweeper& sweep) {
  InboxCount result;
  for (const ListedMessage& message : listing) {
    if (!message.unread) continue;
    if (sweep(message.url) == 1) continue;
    if (!message.has_length) break;
    ++result.count;
    result.urls += message.url + "\n";
  }
  return result;
}

}  // namespace kitemail
