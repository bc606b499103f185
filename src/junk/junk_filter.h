// The junk rules for one new POP3 message: not Japanese (no Japanese charset label), sent from a
// relay outside Japan (whois), or caught by the user's deny list; a sender on the allow list is
// kept whatever the rules say. Every message that stays junk gets one line in the junk log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "junk/whois.h"
#include "mail/message_judge.h"
#include "platform/clock.h"
#include "settings/account_settings.h"
#include "settings/word_lists.h"

namespace kitemail {

// The texts one judgement works on, all code page 932.
struct JudgedTexts {
  std::string header;          // the message text before the first empty line
  std::string sender;          // the first "From:" value, decoded
  std::string sender_address;  // the part between "<" and ">" of the undecoded value
  std::string subject;         // the "Subject:" value up to the next "From" line, decoded
  std::string body;            // after the first empty line, decoded
  std::string mailer;          // the first "X-Mailer:" value, decoded
};

// The working texts of `message` (the captured TOP text: lines end in CR, no LF).
JudgedTexts ExtractJudgedTexts(std::string_view message);

class JunkFilter : public MessageJudge {
 public:
  // `options` and `lists` are read at every judgement and must outlive the filter; `countries`
  // may be null when the whois rule is never switched on.
  JunkFilter(const GlobalOptions& options, const WordLists& lists, CountryLookup* countries,
             const Clock& clock, std::filesystem::path app_folder);

  // 0 keep, -1 junk (and one line appended to the junk log).
  JunkVerdict JudgeMessage(std::string_view message) override;

 private:
  const GlobalOptions& options_;
  const WordLists& lists_;
  CountryLookup* countries_;
  const Clock& clock_;
  std::filesystem::path app_folder_;
};

// Whether a deny entry matches, and the log reason it gives (without the time stamp).
std::optional<std::string> MatchDenyEntry(std::string_view entry, const JudgedTexts& texts);

}  // namespace kitemail
