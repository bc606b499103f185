// The checks of one cycle, side by side: one slow or silent server does not delay the other
// accounts. Accounts that share a mailbox memory (the same user and server, or the same HTTPMail
// user) run one after another, in list order, on one worker.
#pragma once

#include <vector>

#include "app/check_outcome.h"
#include "app/cycle_snapshot.h"
#include "app/mailbox_checks.h"

namespace kitemail {

// Runs every checked account of `snapshot` (IsCheckedAccount) and returns one outcome per
// account, by account number; accounts that are not checked get a failed outcome with the reason
// "not checked". Blocks until every check has ended. Whatever goes wrong inside one account's
// check, an exception included, ends that account's check alone, as failed.
std::vector<CheckOutcome> RunCycleChecks(MailboxChecks& checks, const CycleSnapshot& snapshot);

}  // namespace kitemail
