#include "junk/junk_filter.h"

#include "junk/junk_log.h"
#include "junk/junk_reasons.h"
#include "junk/shift_jis_decode.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

using namespace junk_reason;

// Any of these, in any letter case, anywhere in the message marks it as Japanese.
constexpr std::string_view kJapaneseLabels[] = {"ISO-2022-JP", "SHIFT_JIS", "UTF-8", "EUC-JP"};

// Position of `needle` when it is found after the first byte; kNotFound otherwise.
std::size_t FindAfterStart(std::string_view text, std::string_view needle) {
  const std::size_t at = FindCp932(text, needle);
  return at == 0 ? kNotFound : at;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Position of the header `name` (e.g. "From:") at the start of the text or of any line (after a
// CR); kNotFound otherwise. The captured text starts at a header line when TOP's status line was
// bare.
std::size_t FindHeader(std::string_view text, std::string_view name) {
  if (StartsWith(text, name)) return 0;
  const std::string line_start = "\r" + std::string(name);
  const std::size_t at = FindCp932(text, line_start);
  return at == kNotFound ? kNotFound : at + 1;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The value of the header line `name` (e.g. "X-Mailer:") up to its line end, trimmed.
std::string_view HeaderValue(std::string_view header, std::string_view name) {
  const std::size_t at = FindHeader(header, name);
  if (at == kNotFound) return {};
  std::string_view value = header.substr(at + name.size());
  return Trim(value.substr(0, value.find('\r')));
}

// The address of the relay that handed the message to the first receiving server, from the
// first "Received: from " line: the text in brackets, or the host before the first space.
std::optional<std::string> RelayAddress(std::string_view header) {
  const std::size_t at = FindCp932(header, "Received: from ");
  if (at == kNotFound) return std::nullopt;
  std::string_view line = header.substr(at + 15);
  const std::size_t cr = FindCp932(line, "\r");
  line = cr == kNotFound ? std::string_view() : line.substr(0, cr);

  if (const std::size_t open = FindAfterStart(line, "["); open != kNotFound) {
    const std::string_view after = line.substr(open + 1);
    const std::size_t close = FindAfterStart(after, "]");
    if (close == kNotFound) return std::nullopt;
    return std::string(after.substr(0, close));
  }
  if (const std::size_t space = FindAfterStart(line, " "); space != kNotFound) {
    const std::string_view candidate = line.substr(0, space);
    if (candidate != "unknown") return std::string(candidate);
  }
  return std::nullopt;
}

}  // namespace

JudgedTexts ExtractJudgedTexts(std::string_view message) {
  JudgedTexts t;
  const std::size_t blank = FindCp932(message, "\r\r");
  if (blank != kNotFound && blank > 0) t.header = std::string(message.substr(0, blank));

  if (const std::size_t from = FindHeader(message, "From:"); from != kNotFound) {
    const std::string_view rest = Trim(message.substr(from + 5));
    const std::size_t cr = FindAfterStart(rest, "\r");
    if (cr == kNotFound) {
      t.sender = std::string(rest);  // the last line of the text: kept undecoded
    } else {
      const std::string_view value = rest.substr(0, cr);
      t.sender_address = std::string(value);
      t.sender = DecodeToShiftJis(value);
      const std::size_t open = FindAfterStart(value, "<");
      const std::size_t close = FindAfterStart(value, ">");
      if (open != kNotFound && close != kNotFound) {
        t.sender_address = close < open
                               ? std::string()
                               : std::string(Trim(value.substr(open + 1, close - open - 1)));
      }
    }
  }

  if (const std::size_t subject = FindHeader(message, "Subject:"); subject != kNotFound) {
    const std::string_view rest = message.substr(subject + 8);
    std::size_t end = FindCp932(rest, "\rFrom");
    if (end == kNotFound) end = FindCp932(rest, "\r");
    t.subject = end == kNotFound ? std::string(rest) : DecodeToShiftJis(rest.substr(0, end));
  }

  if (blank != kNotFound) t.body = DecodeToShiftJis(message.substr(blank + 2));
  // The mailer category reads the X-Mailer header, so that a deny
  // entry like "m::BulkMailer" has something to match.
  t.mailer = DecodeToShiftJis(HeaderValue(t.header, "X-Mailer:"));
  return t;
}

DenyRule ParseDenyEntry(std::string_view entry) {
  using Match = DenyRule::Match;
  using Target = DenyRule::Target;
  DenyRule rule;
  std::size_t marker = FindAfterStart(entry, ":l:");
  std::size_t marker_length = 3;
  if (marker != kNotFound) {
    rule.match = Match::kHead;
  } else if ((marker = FindAfterStart(entry, ":t:")) != kNotFound) {
    rule.match = Match::kTail;
  } else if ((marker = FindCp932(entry, "::")) != kNotFound) {
    rule.match = Match::kAnywhere;
    marker_length = 2;
  } else {
    // A bare word is looked for in the subject.
    rule.match = Match::kAnywhere;
    rule.keyword = std::string(entry);
    rule.prefix = kInSubject;
    return rule;
  }

  const std::string_view category = entry.substr(0, marker);
  rule.keyword = std::string(entry.substr(marker + marker_length));
  if (category == "s" || category == "S") {
    rule.target = Target::kSubject, rule.prefix = kInSubject;
  } else if (category == "h" || category == "H") {
    rule.target = Target::kHeader, rule.prefix = kInHeader;
  } else if (category == "m" || category == "M") {
    rule.target = Target::kMailer, rule.prefix = kByMailer;
  } else if (category == "f" || category == "F") {
    // The display name counts for "contains"; the address for "begins" and "ends with".
    rule.target = rule.match == Match::kAnywhere ? Target::kSender : Target::kSenderAddress;
    rule.prefix = kInSender;
  } else if (category == "b" || category == "B") {
    rule.target = Target::kBody, rule.prefix = kInBody;
  } else {
    rule.match = Match::kNever;  // not a category: skipped, not read as a bare word
  }
  return rule;
}

std::optional<std::string> MatchDenyRule(const DenyRule& rule, DenyTargets& t) {
  using Match = DenyRule::Match;
  using Target = DenyRule::Target;
  Cp932Text* target = nullptr;
  switch (rule.target) {
    case Target::kSubject:
      target = &t.subject;
      break;
    case Target::kHeader:
      target = &t.header;
      break;
    case Target::kMailer:
      target = &t.mailer;
      break;
    case Target::kSender:
      target = &t.sender;
      break;
    case Target::kSenderAddress:
      target = &t.sender_address;
      break;
    case Target::kBody:
      target = &t.body;
      break;
  }
  bool matched = false;
  switch (rule.match) {
    case Match::kHead:
      matched = StartsWith(target->text(), rule.keyword);
      break;
    case Match::kTail:
      matched = EndsWith(target->text(), rule.keyword);
      break;
    case Match::kAnywhere:
      matched = target->Contains(rule.keyword);
      break;
    case Match::kNever:
      break;
  }
  if (!matched) return std::nullopt;
  return rule.prefix + rule.keyword + kContains;
}

JunkFilter::JunkFilter(const GlobalOptions& options, const WordLists& lists,
                       CountryLookup* countries, const Clock& clock,
                       std::filesystem::path app_folder)
    : options_(options),
      lists_(lists),
      countries_(countries),
      clock_(clock),
      app_folder_(std::move(app_folder)) {}

JunkFilter::DenyRules JunkFilter::CurrentDenyRules() {
  std::lock_guard lock(rules_mutex_);
  const std::vector<std::string> none;
  const std::vector<std::string>& entries = lists_.deny ? *lists_.deny : none;
  if (!rules_ || entries != rules_source_) {
    rules_source_ = entries;
    auto rules = std::make_shared<std::vector<DenyRule>>();
    for (const std::string& entry : rules_source_) rules->push_back(ParseDenyEntry(entry));
    rules_ = std::move(rules);
  }
  return rules_;
}

// The rules run in a fixed order and only the first that fires gives the reason; whois is not
// asked when the language rule already fired.
JunkVerdict JunkFilter::JudgeMessage(std::string_view message) {
  const std::string stamp = JunkLogTimeStamp(clock_.Local());
  const JudgedTexts t = ExtractJudgedTexts(message);
  std::optional<std::string> reason;

  if (options_.DelJunkMsg) {
    bool japanese = false;
    for (std::string_view label : kJapaneseLabels) {
      japanese = japanese || ContainsNoCase(message, label);
    }
    if (!japanese) reason = kNotJapanese;
  }

  if (!reason && options_.DelWhoisUse && countries_ != nullptr) {
    if (const std::optional<std::string> address = RelayAddress(t.header)) {
      const std::optional<std::string> country = countries_->LookupCountry(*address);
      if (country && !ContainsCp932(*country, "JP")) reason = kForeignServer + *country;
    }
  }

  if (!reason && options_.DelKeywordMsg && lists_.deny) {
    DenyTargets targets(t);
    const DenyRules rules = CurrentDenyRules();
    for (const DenyRule& rule : *rules) {
      if ((reason = MatchDenyRule(rule, targets))) break;
    }
  }

  if (!reason) return kKeep;
  if (lists_.allow) {
    for (const std::string& entry : *lists_.allow) {
      if (ContainsCp932(t.sender, entry)) return kKeep;  // a friend: kept, nothing logged
    }
  }
  AppendJunkLog(app_folder_, stamp + *reason + t.subject + " from:" + t.sender + "\n");
  return kJunk;
}

}  // namespace kitemail
