/*
 * Runs one cycle's account checks in parallel, one thread per mailbox memory, and returns after
 * joining them all. Checked accounts are grouped by MailboxMemoryKey in order of first appearance.
 * Each group's worker checks its accounts in list order through CheckWalled, which turns any
 * exception into a failed outcome. Groups are disjoint, so each worker writes only its own slots
 * of the preallocated outcomes vector.
 */
#include "app/cycle_checks.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <thread>

#include "mail/seen_message_table.h"

namespace kitemail {
namespace {

CheckOutcome CheckWalled(MailboxChecks& checks, int number, const AccountSettings& account) {
  try {
    return checks.Check(number, account);
  } catch (const std::exception& e) {
    return CheckOutcome::Failed(std::string("internal error: ") + e.what());
  } catch (...) {
    return CheckOutcome::Failed("internal error");
  }
}

}  // namespace

std::vector<CheckOutcome> RunCycleChecks(MailboxChecks& checks, const CycleSnapshot& snapshot) {
  const std::vector<AccountSettings>& accounts = snapshot.settings.accounts;
  // Accounts beyond kMaxAccounts are neither checked nor given an outcome.
  const int count = std::min(static_cast<int>(accounts.size()), kMaxAccounts);
  std::vector<CheckOutcome> outcomes(static_cast<std::size_t>(count),
                                     CheckOutcome::Failed("not checked"));
  try {
    checks.BeginCycle(snapshot);
  } catch (...) {
    // If BeginCycle throws, every account fails, checked or not, and no check starts.
    for (CheckOutcome& o : outcomes) o = CheckOutcome::Failed("internal error");
    return outcomes;
  }

  // One group per mailbox memory, in the order of its first account.
  std::map<std::string, std::vector<int>> groups;
  // These pointers into the map stay valid as later groups are inserted, because std::map never
  // moves its nodes.
  std::vector<const std::vector<int>*> order;
  for (int i = 0; i < count; ++i) {
    if (!IsCheckedAccount(accounts[static_cast<std::size_t>(i)])) continue;
    auto [it, added] = groups.try_emplace(MailboxMemoryKey(accounts[static_cast<std::size_t>(i)]));
    it->second.push_back(i);
    if (added) order.push_back(&it->second);
  }

  auto run_group = [&](const std::vector<int>& numbers) {
    for (const int n : numbers) {
      outcomes[static_cast<std::size_t>(n)] =
          CheckWalled(checks, n, accounts[static_cast<std::size_t>(n)]);
    }
  };
  std::vector<std::thread> workers;
  for (const std::vector<int>* group : order) {
    try {
      workers.emplace_back(run_group, std::cref(*group));
    } catch (const std::system_error&) {
      run_group(*group);  // no thread to spare: run this mailbox here
    }
  }
  for (std::thread& worker : workers) worker.join();
  return outcomes;
}

}  // namespace kitemail
