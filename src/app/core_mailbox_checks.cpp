#include "app/core_mailbox_checks.h"

#include <set>

#include "mail/socket_transports.h"

namespace kitemail {

CoreMailboxChecks::CoreMailboxChecks(const GlobalOptions& options, MessageJudge* judge,
                                     NetLimits limits)
    : options_(options),
      judge_(judge),
      make_transport_([limits](bool ssl) { return MakeSocketTransport(ssl, limits); }) {}

Pop3CheckContext CoreMailboxChecks::Context() {
  return Pop3CheckContext{seen_, options_, judge_, make_transport_};
}

void CoreMailboxChecks::BeginCycle(const std::vector<AccountSettings>& accounts) {
  std::set<std::string, std::less<>> keys;
  for (const AccountSettings& a : accounts) {
    keys.insert(a.IsPop3Kind() ? Pop3MailboxKey(a.User, a.Server) : a.User);
  }
  seen_.ForgetAllExcept(keys);
}

int CoreMailboxChecks::CheckPop3Mailbox(const AccountSettings& a, int& count, int& fresh) {
  Pop3CheckContext context = Context();
  return kitemail::CheckPop3Mailbox(context, a.User, a.Passwd, a.Server, a.Port, a.ServType, a.SSL,
                                    &count, &fresh);
}

int CoreMailboxChecks::CheckHttpMailMailbox(const AccountSettings&, int& count, int& fresh) {
  count = 0;
  fresh = 0;
  return -1;  // HTTPMail accounts are not supported yet
}

int CoreMailboxChecks::TestConnection(const AccountSettings& a) {
  if (!a.IsPop3Kind()) return -1;
  Pop3CheckContext context = Context();
  return kitemail::CheckPop3Mailbox(context, a.User, a.Passwd, a.Server, a.Port, a.ServType, a.SSL,
                                    nullptr, nullptr);
}

}  // namespace kitemail
