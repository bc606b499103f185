#include "mail/pop3_mailbox_check.h"

#include "mail/pop3_client.h"
#include "mail/uidl_listing.h"

namespace kitemail {

int CheckPop3Mailbox(Pop3CheckContext& context, std::string_view user, std::string_view password,
                     std::string_view server, int port, int login_method, int ssl, int* count,
                     int* fresh) {
  Pop3Client client(login_method, ssl != 0, context.make_transport(ssl != 0));
  if (count != nullptr) *count = 0;
  if (fresh != nullptr) *fresh = 0;

  if (count == nullptr || fresh == nullptr) {  // connection test
    if (!client.Login(user, password, server, port)) return -1;
    client.Quit();
    return 0;
  }

  // When all entries belong to other mailboxes, the check still runs, remembering nothing.
  SeenEntry transient;
  SeenEntry* entry = context.seen.Find(Pop3MailboxKey(user, server));
  if (entry == nullptr) entry = &transient;

  if (!client.Login(user, password, server, port)) return -1;  // no QUIT: never logged in
  if (!client.Stat()) {
    client.Quit();
    return -1;
  }
  *count = client.GetMessageCount();
  if (*count <= 0) {
    client.Quit();
    return 0;
  }

  // The listing is split as it arrives; a failed one leaves the list empty.
  UidlListingParser parser(*count);
  SeenList current;
  if (client.Uidl(parser)) current = parser.Finish();

  const bool judging = context.options.JunkRemovalOn();
  const bool log_only = context.options.DelWhoisTest != 0;
  const SeenIndex seen(entry->list);
  // Newest first: the highest-numbered messages are fetched and judged first.
  for (std::size_t i = current.size(); i-- > 0;) {
    if (seen.Contains(current[i])) continue;
    const int number = static_cast<int>(i) + 1;
    if (!judging) {
      *fresh = 1;
      continue;
    }
    const std::string header = client.Get(Pop3Client::kTop, number, kJudgedBodyLines);
    if (header == kErrorText) {  // unjudged mail is kept and counts as new
      *fresh = 1;
      continue;
    }
    const JunkVerdict verdict = context.judge ? context.judge->JudgeMessage(header) : kKeep;
    if (verdict >= 0 || log_only) {
      *fresh = 1;
    } else {
      client.Dele(number);  // takes effect at QUIT
    }
  }

  entry->list = std::move(current);  // deleted junk stays listed: it is gone by the next check
  client.Quit();
  return 0;
}

}  // namespace kitemail
