// The junk rules as the HTTPMail check calls them on a fetched message.
#pragma once

#include <string_view>

namespace kitemail {

// Which rules are on, as copied from the options at each listing.
struct HttpMailRules {
  bool language = false;
  bool keyword = false;
  bool whois = false;
  bool log_only = false;  // junk is logged and left where it is
};

class FetchedMessageJudge {
 public:
  virtual ~FetchedMessageJudge() = default;
  // `reply` is the whole GET reply: HTTP head, empty line, message. True when the message is
  // junk; the judge has then written its junk-log line.
  virtual bool JudgeFetchedMessage(std::string_view reply, const HttpMailRules& rules) = 0;
};

}  // namespace kitemail
