// The junk rules in the form the HTTPMail check applies them to a fetched message: the language
// labels anywhere in the reply, whois at one registry (LACNIC) with a fall-back to the address
// of a host name, the four "::" keyword kinds and bare subject words, and the allow list. Junk
// is logged to the same junk log as POP3 junk.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "junk/whois.h"
#include "mail/fetched_message_judge.h"
#include "platform/clock.h"
#include "settings/word_lists.h"

namespace kitemail {

// The texts the rules read from a reply R (HTTP head, empty line, message).
struct FetchedTexts {
  std::string sender;   // after the first "From:" up to its CR, decoded; empty when none
  std::string subject;  // after the first "Subject:" up to its CR, decoded
  std::string body;     // after the first empty line that follows "Subject:", decoded
  std::string header;   // the message's own header block
};

FetchedTexts ExtractFetchedTexts(std::string_view reply);

class HttpMailJunkRules : public FetchedMessageJudge {
 public:
  // `registry` is the whois service asked (LACNIC's, or a test's).
  HttpMailJunkRules(const WordLists& lists, WhoisRegistry registry, NetLimits limits,
                    const Clock& clock, std::filesystem::path app_folder);

  bool JudgeFetchedMessage(std::string_view reply, const HttpMailRules& rules) override;

 private:
  std::optional<std::string> Country(const std::string& address);

  const WordLists& lists_;
  WhoisRegistry registry_;
  NetLimits limits_;
  const Clock& clock_;
  std::filesystem::path app_folder_;
  std::mutex cache_mutex_;
  std::map<std::string, std::optional<std::string>> cache_;
};

}  // namespace kitemail
