// The junk rules for one new POP3 message: not Japanese (no Japanese charset label), sent from a
// relay outside Japan (whois), or caught by the user's deny list; a sender on the allow list is
// kept whatever the rules say. Every message that stays junk gets one line in the junk log.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "junk/whois.h"
#include "mail/message_judge.h"
#include "platform/clock.h"
#include "settings/account_settings.h"
#include "settings/word_lists.h"
#include "text/cp932.h"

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

// The targets of the deny entries, indexed for the many searches of one judgement.
struct DenyTargets {
  explicit DenyTargets(const JudgedTexts& t)
      : subject(t.subject),
        header(t.header),
        mailer(t.mailer),
        sender(t.sender),
        sender_address(t.sender_address),
        body(t.body) {}
  Cp932Text subject, header, mailer, sender, sender_address, body;
};

// A deny entry read once: what it looks at, how, and for which keyword.
struct DenyRule {
  enum class Match { kHead, kTail, kAnywhere, kNever };
  enum class Target { kSubject, kHeader, kMailer, kSender, kSenderAddress, kBody };
  Match match = Match::kNever;
  Target target = Target::kSubject;
  std::string keyword;
  const char* prefix = "";  // of the log reason
};

// "word" (the subject contains it), or a category letter, a marker ("::" contains, ":l:" begins
// with, ":t:" ends with) and a keyword. An entry with another category never matches.
DenyRule ParseDenyEntry(std::string_view entry);

// The log reason (without the time stamp) when `rule` matches.
std::optional<std::string> MatchDenyRule(const DenyRule& rule, DenyTargets& targets);

class JunkFilter : public MessageJudge {
 public:
  // `options` and `lists` are read at every judgement and must outlive the filter; `countries`
  // may be null when the whois rule is never switched on. Judgements may run in parallel.
  JunkFilter(const GlobalOptions& options, const WordLists& lists, CountryLookup* countries,
             const Clock& clock, std::filesystem::path app_folder);

  // 0 keep, -1 junk (and one line appended to the junk log).
  JunkVerdict JudgeMessage(std::string_view message) override;

 private:
  using DenyRules = std::shared_ptr<const std::vector<DenyRule>>;
  // The deny list read into rules; read again only if its content changed.
  DenyRules CurrentDenyRules();

  const GlobalOptions& options_;
  const WordLists& lists_;
  CountryLookup* countries_;
  const Clock& clock_;
  std::filesystem::path app_folder_;
  std::mutex rules_mutex_;
  std::vector<std::string> rules_source_;
  DenyRules rules_;
};

}  // namespace kitemail
