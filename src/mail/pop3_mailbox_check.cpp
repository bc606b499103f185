#include "mail/pop3_mailbox_check.h"

#include "mail/pop3_client.h"
#include "mail/uidl_listing.h"

namespace kitemail {
namespace {

CheckOutcome FailureOf(const Pop3Client& client) {
  if (client.stopped()) return CheckOutcome::Stopped();
  return CheckOutcome::Failed(client.failure_reason());
}

}  // namespace

CheckOutcome CheckPop3Mailbox(Pop3CheckContext& context, const AccountSettings& account) {
  const bool ssl = account.SSL != 0;
  Pop3Client client(account.ServType, ssl, context.make_transport(ssl));
  // Claimed before any traffic. When all entries belong to other mailboxes, the check still
  // runs, remembering nothing.
  SeenListLease seen(context.seen, Pop3MailboxKey(account.User, account.Server));

  if (!client.Login(account.User, account.Passwd, account.Server, account.Port)) {
    return FailureOf(client);  // no QUIT: never logged in
  }
  if (!client.Stat()) {
    const CheckOutcome failed = FailureOf(client);
    client.Quit();
    return failed;
  }
  const int count = client.GetMessageCount();
  if (count <= 0) {
    client.Quit();
    return CheckOutcome::Ran(count, 0);
  }

  // The listing is split as it arrives; a failed one leaves the list empty.
  UidlListingParser parser(count);
  SeenList current;
  if (client.Uidl(parser)) current = parser.Finish();
  if (client.stopped()) return CheckOutcome::Stopped();

  const bool judging = context.options.JunkRemovalOn();
  const bool log_only = context.options.DelWhoisTest != 0;
  int fresh = 0;
  const SeenIndex before(seen.list());
  // Newest first: the highest-numbered messages are fetched and judged first.
  for (std::size_t i = current.size(); i-- > 0;) {
    if (before.Contains(current[i])) continue;
    const int number = static_cast<int>(i) + 1;
    if (!judging) {
      fresh = 1;
      continue;
    }
    const std::string header = client.Get(Pop3Client::kTop, number, kJudgedBodyLines);
    // A stop ends the check before its memory changes: the messages not judged yet stay new.
    if (client.stopped()) return CheckOutcome::Stopped();
    if (header == kErrorText) {  // unjudged mail is kept and counts as new
      fresh = 1;
      continue;
    }
    const JunkVerdict verdict = context.judge ? context.judge->JudgeMessage(header) : kKeep;
    if (verdict >= 0 || log_only) {
      fresh = 1;
    } else {
      client.Dele(number);  // takes effect at QUIT
    }
  }

  // Deletions take effect at QUIT; a stop before it keeps both the server and the memory as
  // they were.
  if (client.stopped()) return CheckOutcome::Stopped();
  client.Quit();
  if (client.stopped()) return CheckOutcome::Stopped();
  seen.list() = std::move(current);  // deleted junk stays listed: it is gone by the next check
  return CheckOutcome::Ran(count, fresh);
}

CheckOutcome TestPop3Connection(const AccountSettings& account,
                                const TransportFactory& make_transport) {
  const bool ssl = account.SSL != 0;
  Pop3Client client(account.ServType, ssl, make_transport(ssl));
  if (!client.Login(account.User, account.Passwd, account.Server, account.Port)) {
    return FailureOf(client);
  }
  client.Quit();
  return CheckOutcome::Ran(0, 0);
}

}  // namespace kitemail
