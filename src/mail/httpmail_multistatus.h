// Reading the 207 Multi-Status bodies of HTTPMail: the folder URLs of the root request, and the
// messages of an inbox listing. Pure functions of the body.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

struct FolderUrls {
  std::optional<std::string> inbox;          // "host/path", without the scheme
  std::optional<std::string> deleted_items;  // "host/path"; read only with an inbox
};

FolderUrls ParseFolderUrls(std::string_view body);

struct ListedMessage {
  std::string url;  // "http://host/path"
  bool unread = false;
  bool has_length = false;  // an unread message's listing carries its content length
};

// The messages in listing order. Each <D:response> element is read on its own, so that one
// without a read flag cannot borrow the next one's; a listing without such elements is read as
// one. Reading stops at the first message without an href or a read flag.
std::vector<ListedMessage> ParseInboxListing(std::string_view body);

}  // namespace kitemail
