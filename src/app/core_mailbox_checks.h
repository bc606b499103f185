// The mail checks of the core library, wired for the check cycle: the shared memory of seen
// messages, the junk options and rules, and the network transports.
#pragma once

#include <vector>

#include "app/mailbox_checks.h"
#include "mail/httpmail_mailbox_check.h"
#include "mail/pop3_mailbox_check.h"
#include "mail/seen_message_table.h"
#include "platform/net_limits.h"

namespace kitemail {

class CoreMailboxChecks : public MailboxChecks {
 public:
  // `options` and `clock` must outlive this object; the judges may be null (no junk rules).
  CoreMailboxChecks(const GlobalOptions& options, MessageJudge* pop3_judge,
                    FetchedMessageJudge* httpmail_judge, const Clock& clock,
                    NetLimits limits = kDefaultNetLimits);

  void BeginCycle(const std::vector<AccountSettings>& accounts) override;
  int CheckPop3Mailbox(int number, const AccountSettings& account, int& count, int& fresh) override;
  int CheckHttpMailMailbox(int number, const AccountSettings& account, int& count,
                           int& fresh) override;

  // The connection test of the settings window: log in and out only.
  int TestConnection(const AccountSettings& account);

  SeenMessageTable& seen() { return seen_; }
  HttpMailClientTable& httpmail_clients() { return httpmail_clients_; }
  void set_transport_factory(TransportFactory factory) { make_transport_ = std::move(factory); }

 private:
  Pop3CheckContext Context();

  const GlobalOptions& options_;
  MessageJudge* judge_;
  SeenMessageTable seen_;
  HttpMailClientTable httpmail_clients_;
  TransportFactory make_transport_;
};

}  // namespace kitemail
