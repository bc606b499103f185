#include "app/core_mailbox_checks.h"

#include <set>

#include "mail/socket_transports.h"

namespace kitemail {

CoreMailboxChecks::CoreMailboxChecks(const GlobalOptions& options, MessageJudge* pop3_judge,
                                     FetchedMessageJudge* httpmail_judge, const Clock& clock,
                                     NetLimits limits)
    : options_(options),
      judge_(pop3_judge),
      httpmail_clients_(clock, limits, httpmail_judge),
      make_transport_([limits](bool ssl) { return MakeSocketTransport(ssl, limits); }) {}

Pop3CheckContext CoreMailboxChecks::Context() {
  return Pop3CheckContext{seen_, options_, judge_, make_transport_};
}

void CoreMailboxChecks::BeginCycle(const std::vector<AccountSettings>& accounts) {
  std::set<std::string, std::less<>> keys;
  std::set<std::string, std::less<>> httpmail_users;
  for (const AccountSettings& a : accounts) {
    keys.insert(MailboxMemoryKey(a));
    if (a.ServType == kServTypeHttpMail) httpmail_users.insert(a.User);
  }
  seen_.ForgetAllExcept(keys);
  httpmail_clients_.ForgetAllExcept(httpmail_users);
}

int CoreMailboxChecks::CheckPop3Mailbox(int, const AccountSettings& a, int& count, int& fresh) {
  Pop3CheckContext context = Context();
  return kitemail::CheckPop3Mailbox(context, a.User, a.Passwd, a.Server, a.Port, a.ServType, a.SSL,
                                    &count, &fresh);
}

int CoreMailboxChecks::CheckHttpMailMailbox(int, const AccountSettings& a, int& count, int& fresh) {
  return kitemail::CheckHttpMailMailbox(httpmail_clients_, seen_, options_, a.User, a.Passwd,
                                        a.Server, &count, &fresh);
}

int CoreMailboxChecks::TestConnection(const AccountSettings& a) {
  if (a.ServType == kServTypeHttpMail) {
    return kitemail::CheckHttpMailMailbox(httpmail_clients_, seen_, options_, a.User, a.Passwd,
                                          a.Server, nullptr, nullptr);
  }
  if (!a.IsPop3Kind()) return -1;
  Pop3CheckContext context = Context();
  return kitemail::CheckPop3Mailbox(context, a.User, a.Passwd, a.Server, a.Port, a.ServType, a.SSL,
                                    nullptr, nullptr);
}

}  // namespace kitemail
