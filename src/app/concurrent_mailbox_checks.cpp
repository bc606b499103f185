/*
 * Runs a cycle's checks on worker threads. BeginCycle groups the checked accounts by mailbox
 * memory key and starts one async worker per group. Each worker runs its accounts in list order
 * and fulfils one promise per account, and outcomes_ holds the matching shared future at each
 * account's number. Both check methods go through Take, which blocks on that future and clears it,
 * or runs the check on the calling thread when none was started. Wait joins every worker, and the
 * next cycle and the destructor call it before the state the workers read changes or goes away.
 */
#include "app/concurrent_mailbox_checks.h"

#include <map>
#include <memory>
#include <string>

#include "mail/seen_message_table.h"

namespace kitemail {
// Workers capture this, so they must finish before inner_, accounts_ and outcomes_ are destroyed.
ConcurrentMailboxChecks::~ConcurrentMailboxChecks() {
  Wait();
}

void ConcurrentMailboxChecks::Wait() {
  for (std::future<void>& worker : workers_) worker.wait();
  workers_.clear();
}

// result stays -1 only if the inner call does not overwrite it. Accounts that are not POP3 kinds
// all take the HTTPMail path.
ConcurrentMailboxChecks::Outcome ConcurrentMailboxChecks::RunOne(int number,
                                                                 const AccountSettings& a) {
  Outcome outcome;
  outcome.result = a.IsPop3Kind()
                       ? inner_.CheckPop3Mailbox(number, a, outcome.count, outcome.fresh)
                       : inner_.CheckHttpMailMailbox(number, a, outcome.count, outcome.fresh);
  return outcome;
}

void ConcurrentMailboxChecks::BeginCycle(const std::vector<AccountSettings>& accounts) {
  // Waiting first matters because the previous cycle's workers still read accounts_ through this,
  // and reassigning it under them would race.
  Wait();
  inner_.BeginCycle(accounts);
  accounts_ = accounts;
  outcomes_ = {};

  // One worker per mailbox memory, running its accounts in list order.
  std::map<std::string, std::vector<int>> groups;
  std::vector<std::string> order;
  // Accounts beyond kMaxAccounts get no worker because outcomes_ has only that many slots. Take
  // later runs such an account directly.
  for (int i = 0; i < static_cast<int>(accounts_.size()) && i < kMaxAccounts; ++i) {
    if (!IsCheckedAccount(accounts_[i])) continue;
    const std::string key = MailboxMemoryKey(accounts_[i]);
    // order keeps the keys in first-appearance order, so workers start in account order rather
    // than in the map's key order.
    if (groups.count(key) == 0) order.push_back(key);
    groups[key].push_back(i);
  }
  for (const std::string& key : order) {
    // The promises are shared with the worker lambda because it outlives this loop. For a group of
    // accounts 0 and 3, promise 0 feeds outcomes_[0] and promise 1 feeds outcomes_[3].
    auto promises = std::make_shared<std::vector<std::promise<Outcome>>>(groups[key].size());
    for (std::size_t k = 0; k < groups[key].size(); ++k) {
      outcomes_[groups[key][k]] = (*promises)[k].get_future().share();
    }
    workers_.push_back(std::async(std::launch::async, [this, numbers = groups[key], promises] {
      for (std::size_t k = 0; k < numbers.size(); ++k) {
        (*promises)[k].set_value(RunOne(numbers[k], accounts_[numbers[k]]));
      }
    }));
  }
}

int ConcurrentMailboxChecks::Take(int number, const AccountSettings& account, int& count,
                                  int& fresh) {
  // An account with no pending future, such as one that is not checked, past kMaxAccounts, or
  // already taken, is checked synchronously instead.
  if (number < 0 || number >= kMaxAccounts || !outcomes_[number].valid()) {
    const Outcome outcome = RunOne(number, account);  // not started with the cycle: run it now
    count = outcome.count;
    fresh = outcome.fresh;
    return outcome.result;
  }
  const Outcome outcome = outcomes_[number].get();
  // Resetting the slot means a second request for the same number in this cycle runs a fresh check
  // rather than reusing the result.
  outcomes_[number] = {};
  count = outcome.count;
  fresh = outcome.fresh;
  return outcome.result;
}

int ConcurrentMailboxChecks::CheckPop3Mailbox(int number, const AccountSettings& account,
                                              int& count, int& fresh) {
  return Take(number, account, count, fresh);
}

int ConcurrentMailboxChecks::CheckHttpMailMailbox(int number, const AccountSettings& account,
                                                  int& count, int& fresh) {
  return Take(number, account, count, fresh);
}

}  // namespace kitemail
