// The checks of one cycle run side by side, so one slow or silent server no longer delays every
// account after it. The cycle still asks for the results in account order and applies them as it
// always did; it just finds most of them ready. Accounts that share a mailbox memory (the same
// user and server, or the same HTTPMail user) run one after another, in order.
#pragma once

#include <array>
#include <future>
#include <vector>

#include "app/mailbox_checks.h"

namespace kitemail {

class ConcurrentMailboxChecks : public MailboxChecks {
 public:
  // `inner` does the real checks and must be safe to call from several threads for different
  // mailboxes.
  explicit ConcurrentMailboxChecks(MailboxChecks& inner) : inner_(inner) {}
  ~ConcurrentMailboxChecks() override;

  void BeginCycle(const std::vector<AccountSettings>& accounts) override;
  int CheckPop3Mailbox(int number, const AccountSettings& account, int& count, int& fresh) override;
  int CheckHttpMailMailbox(int number, const AccountSettings& account, int& count,
                           int& fresh) override;

 private:
  struct Outcome {
    int result = -1;
    int count = 0;
    int fresh = 0;
  };
  int Take(int number, const AccountSettings& account, int& count, int& fresh);
  Outcome RunOne(int number, const AccountSettings& account);
  void Wait();

  MailboxChecks& inner_;
  std::vector<AccountSettings> accounts_;  // the cycle's copy, read by the worker threads
  std::array<std::shared_future<Outcome>, kMaxAccounts> outcomes_;
  std::vector<std::future<void>> workers_;
};

}  // namespace kitemail
