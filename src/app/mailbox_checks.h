// The mail checks as the check cycle calls them, one per kind of account.
#pragma once

#include <vector>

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

  // Called at the start of every cycle with the accounts it will check.
  virtual void BeginCycle(const std::vector<AccountSettings>& /*accounts*/) {}

  // Both return 0 when the check ran and -1 when it failed. `count` receives the number of
  // messages waiting, `fresh` 1 when at least one of them is new since the previous check.
  // `number` is the account's position in the list.
  virtual int CheckPop3Mailbox(int number, const AccountSettings& account, int& count,
                               int& fresh) = 0;
  virtual int CheckHttpMailMailbox(int number, const AccountSettings& account, int& count,
                                   int& fresh) = 0;
};

}  // namespace kitemail
