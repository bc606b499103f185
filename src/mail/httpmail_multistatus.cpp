#include "mail/httpmail_multistatus.h"

namespace kitemail {
namespace {

// The text of `body` after `open` and the next "//", up to `close`; nullopt when missing.
std::optional<std::string> UrlIn(std::string_view body, std::string_view open,
                                 std::string_view close) {
  const std::size_t tag = body.find(open);
  if (tag == std::string_view::npos) return std::nullopt;
  const std::size_t slashes = body.find("//", tag + open.size());
  if (slashes == std::string_view::npos) return std::nullopt;
  const std::size_t end = body.find(close, slashes + 2);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(body.substr(slashes + 2, end - slashes - 2));
}

}  // namespace

FolderUrls ParseFolderUrls(std::string_view body) {
  FolderUrls folders;
  folders.inbox = UrlIn(body, "<hm:inbox>", "</hm:inbox>");
  if (folders.inbox) folders.deleted_items = UrlIn(body, "<hm:deleteditems>", "</hm:deleteditems>");
  return folders;
}

std::vector<ListedMessage> ParseInboxListing(std::string_view body) {
  std::vector<std::string_view> responses;
  for (std::size_t pos = 0;;) {
    const std::size_t start = body.find("<D:response>", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = body.find("</D:response>", start);
    responses.push_back(body.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    pos = end;
  }
  const bool per_element = !responses.empty();
  if (!per_element) responses.push_back(body);

  std::vector<ListedMessage> messages;
  for (std::string_view rest : responses) {
    for (;;) {
      const std::size_t href = rest.find("<D:href>");
      if (href == std::string_view::npos) return messages;
      const std::size_t http = rest.find("http://", href);
      if (http == std::string_view::npos) return messages;
      const std::size_t href_end = rest.find("</D:href>", http);
      if (href_end == std::string_view::npos) return messages;
      ListedMessage message{std::string(rest.substr(http, href_end - http))};

      const std::size_t read = rest.find("<hm:read>");
      if (read == std::string_view::npos) return messages;
      rest = rest.substr(read + 9);
      message.unread = !rest.empty() && rest.front() == '0';
      if (message.unread) {
        const std::size_t length = rest.find("<D:getcontentlength>");
        message.has_length = length != std::string_view::npos &&
                             rest.find("</D:getcontentlength>", length) != std::string_view::npos;
        if (message.has_length) rest = rest.substr(length + 20);
      }
      messages.push_back(std::move(message));
      if (per_element) break;  // on to the next element
    }
  }
  return messages;
}

}  // namespace kitemail
