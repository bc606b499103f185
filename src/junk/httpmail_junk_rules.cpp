/*
 * Judges one HTTPMail reply as junk or not. ExtractFetchedTexts cuts the sender, subject, body and
 * message header out of the raw reply. JudgeFetchedMessage then tries the language, whois and
 * keyword rules in that order and stops at the first that gives a reason. The allow list can
 * overrule that reason by sender, and a junk verdict is logged. Country keeps whois answers in a
 * map guarded by a mutex, so an address that is already cached is not asked again.
 */
#include "junk/httpmail_junk_rules.h"

#include "platform/stop_source.h"

#include "junk/junk_log.h"
#include "junk/junk_reasons.h"
#include "junk/shift_jis_decode.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

using namespace junk_reason;

std::string_view UpToCr(std::string_view text) {
  return text.substr(0, text.find('\r'));
}

// The address of the first "Received:" line: in brackets, or the host after "from ".
std::optional<std::string> RelayAddress(std::string_view header) {
  const std::size_t at = FindCp932(header, "Received:");
  if (at == kNotFound) return std::nullopt;
  const std::string_view line = UpToCr(header.substr(at + 9));
  if (const std::size_t open = FindCp932(line, "["); open != kNotFound) {
    const std::size_t close = line.find(']', open);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
  }
  if (const std::size_t from = FindCp932(line, "from "); from != kNotFound) {
    const std::string_view rest = line.substr(from + 5);
    // The host runs up to the next space or to the line end; when a space follows "from "
    // directly, the host is empty and no address is returned.
    const std::string address(rest.substr(0, rest.find(' ')));
    if (!address.empty()) return address;
  }
  return std::nullopt;
}

}  // namespace

FetchedTexts ExtractFetchedTexts(std::string_view r) {
  FetchedTexts t;
  if (const std::size_t from = FindCp932(r, "From:"); from != kNotFound) {
    t.sender = DecodeToShiftJis(UpToCr(r.substr(from + 5)));
  }
  if (const std::size_t subject = FindCp932(r, "Subject:"); subject != kNotFound) {
    t.subject = DecodeToShiftJis(UpToCr(r.substr(subject + 8)));
    // The search starts at Subject:, so any blank line before it is passed over.
    const std::size_t blank = r.find("\r\n\r\n", subject);
    if (blank != std::string_view::npos) t.body = DecodeToShiftJis(r.substr(blank + 4));
  }
  // The first blank line ends the HTTP head; the message header runs from there to the next blank
  // line, or to the end when there is none.
  if (const std::size_t head_end = r.find("\r\n\r\n"); head_end != std::string_view::npos) {
    const std::string_view message = r.substr(head_end + 4);
    t.header = std::string(message.substr(0, message.find("\r\n\r\n")));
  }
  return t;
}

HttpMailJunkRules::HttpMailJunkRules(const WordLists& lists, WhoisRegistry registry,
                                     NetLimits limits, const Clock& clock,
                                     std::filesystem::path app_folder)
    : lists_(lists),
      registry_(std::move(registry)),
      limits_(limits),
      clock_(clock),
      app_folder_(std::move(app_folder)) {}

// One registry; a host name it does not know is asked again by its address. Each address is
// asked once for the life of the program, as long as the registry answered.
std::optional<std::string> HttpMailJunkRules::Country(const std::string& address) {
  {
    std::lock_guard lock(cache_mutex_);
    if (const auto it = cache_.find(address); it != cache_.end()) return it->second;
  }
  WhoisClient client(limits_);
  client.SetServer(registry_.host, registry_.port);
  std::string reply = client.Query(address);
  const std::size_t no_match = FindCp932(reply, "%% No match for");
  // Only a "No match" found after the first byte leads to a second query, which uses the address
  // of the name; one at position 0 does not.
  if (no_match != kNotFound && no_match > 0) reply = client.Query(client.ResolveHost(address));

  // Lower case only, in this form.
  const std::optional<std::string> country = WhoisCountryLine(reply, "country:");
  // An empty reply, or a stop during the query, is not cached, so the address is asked again next
  // time. A reply without a country line is cached as no country.
  if (!reply.empty() && !StopSignalled(limits_.stop_fd)) {
    std::lock_guard lock(cache_mutex_);
    cache_.emplace(address, country);
  }
  return country;
}

bool HttpMailJunkRules::JudgeFetchedMessage(std::string_view r, const HttpMailRules& rules) {
  const std::string stamp = JunkLogTimeStamp(clock_.Local());
  const FetchedTexts t = ExtractFetchedTexts(r);
  std::optional<std::string> reason;

  // Only the ISO-2022-JP label, in all upper or all lower case and anywhere in the reply, counts
  // as Japanese.
  if (rules.language && !ContainsCp932(r, "iso-2022-jp") && !ContainsCp932(r, "ISO-2022-JP")) {
    reason = kNotJapanese;
  }
  if (!reason && rules.whois) {
    if (const std::optional<std::string> address = RelayAddress(t.header)) {
      const std::optional<std::string> country = Country(*address);
      // Example: a country "BR" gives kForeignServer followed by "BR"; a country containing JP, or
      // no country at all, gives no reason.
      if (country && !ContainsCp932(*country, "JP")) reason = kForeignServer + *country;
    }
  }
  if (!reason && rules.keyword && lists_.deny) {
    for (const std::string& entry : *lists_.deny) {
      const std::size_t marker = FindCp932(entry, "::");
      // An entry without "::" is a subject word. For example, "b::offer" looks for "offer" in the
      // body, and an entry of an unknown kind is skipped.
      const std::string_view type =
          marker == kNotFound ? std::string_view("s") : std::string_view(entry).substr(0, marker);
      const std::string_view word = marker == kNotFound
                                        ? std::string_view(entry)
                                        : std::string_view(entry).substr(marker + 2);
      const std::string* target = nullptr;
      const char* prefix = nullptr;
      if (type == "s" || type == "S")
        target = &t.subject, prefix = kInSubject;
      else if (type == "f" || type == "F")
        target = &t.sender, prefix = kInSender;
      else if (type == "b" || type == "B")
        target = &t.body, prefix = kInBody;
      else if (type == "h" || type == "H")
        target = &t.header, prefix = kInHeader;
      else
        continue;
      if (ContainsCp932(*target, word)) {
        reason = prefix + std::string(word) + kContains;
        break;
      }
    }
  }
  if (!reason) return false;
  if (lists_.allow) {
    for (const std::string& entry : *lists_.allow) {
      // An allow entry found in the sender keeps the message, and nothing is logged.
      if (ContainsCp932(t.sender, entry)) return false;
    }
  }
  AppendJunkLog(app_folder_, stamp + *reason + t.subject + " from:" + t.sender + "\n");
  return true;
}

}  // namespace kitemail
