// The mail checks as the check cycle runs them: one entry point for every kind of account.
#pragma once

#include <string>

#include "app/check_outcome.h"
#include "app/cycle_snapshot.h"
#include "settings/account_settings.h"

namespace kitemail {

// Whether the cycle checks `account`: it needs a password, a server and a known server type;
// any other account gets its status without network traffic.
inline bool IsCheckedAccount(const AccountSettings& account) {
  return !account.Passwd.empty() && !account.Server.empty() &&
         (account.IsPop3Kind() || account.ServType == kServTypeHttpMail);
}

class MailboxChecks {
 public:
  virtual ~MailboxChecks() = default;

  // Called before a cycle's checks start, with no check running, on the cycle's thread.
  virtual void BeginCycle(const CycleSnapshot& /*snapshot*/) {}

  // One account's check; `number` is its position in the list. Called from worker threads, side
  // by side for accounts with different mailbox memories (MailboxMemoryKey), one after another
  // for accounts that share one.
  virtual CheckOutcome Check(int number, const AccountSettings& account) = 0;

  // Asks the running checks to end now; they report State::kStopped. Safe from any thread.
  virtual void RequestStop() {}
};

}  // namespace kitemail
