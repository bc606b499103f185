// The mail checks of the core library, wired for the check cycle: the memory of seen messages,
// the HTTPMail clients, the junk rules with their whois cache, the network transports, and the
// stop that ends every network wait of a running cycle at once.
#pragma once

#include <filesystem>
#include <vector>

#include "app/mailbox_checks.h"
#include "junk/httpmail_junk_rules.h"
#include "junk/junk_filter.h"
#include "junk/whois.h"
#include "mail/httpmail_mailbox_check.h"
#include "mail/pop3_mailbox_check.h"
#include "mail/seen_message_table.h"
#include "platform/clock.h"
#include "platform/net_limits.h"
#include "platform/stop_source.h"

namespace kitemail {

struct CoreChecksConfig {
  std::filesystem::path app_folder = ".";  // Conf/ (junk log) is taken in it
  std::vector<WhoisRegistry> registries = DefaultWhoisRegistries();
  NetLimits limits = kDefaultNetLimits;  // its stop_fd is ignored: the checks have their own
};

class CoreMailboxChecks : public MailboxChecks {
 public:
  // `clock` must outlive this object.
  CoreMailboxChecks(const Clock& clock, CoreChecksConfig config = {});

  // Takes the cycle's options and word lists, releases the memory of mailboxes the snapshot does
  // not list, and takes back a stop asked of the previous cycle.
  void BeginCycle(const CycleSnapshot& snapshot) override;
  CheckOutcome Check(int number, const AccountSettings& account) override;
  void RequestStop() override { stop_.Request(); }

  // The connection test of the settings window: log in and out only, with a client of its own
  // that shares nothing with a running cycle. `stop_fd` (-1: none) ends it at once.
  CheckOutcome TestConnection(const AccountSettings& account, int stop_fd = -1) const;

  SeenMessageTable& seen() { return seen_; }
  void set_transport_factory(TransportFactory factory) { make_transport_ = std::move(factory); }

 private:
  const Clock& clock_;
  StopSource stop_;
  NetLimits limits_;  // with stop_'s descriptor
  // The running cycle's copies; the judges read them. Written only by BeginCycle, while no check
  // runs.
  GlobalOptions options_;
  WordLists lists_;
  WhoisCountryLookup countries_;
  JunkFilter pop3_judge_;
  HttpMailJunkRules httpmail_judge_;
  SeenMessageTable seen_;
  HttpMailClientTable httpmail_clients_;
  TransportFactory make_transport_;
};

}  // namespace kitemail
