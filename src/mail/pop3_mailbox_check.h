// One check of one POP3 or APOP mailbox: log in, count the messages, find the new ones by their
// unique identifiers, hand each new one to the junk rules when junk removal is on, delete junk
// unless only logging is asked for, log out.
#pragma once

#include <functional>
#include <memory>

#include "mail/check_outcome.h"
#include "mail/message_judge.h"
#include "mail/seen_message_table.h"
#include "mail/transport.h"
#include "settings/account_settings.h"

namespace kitemail {

// Header lines plus this many body lines are fetched for the junk rules.
constexpr int kJudgedBodyLines = 30;

using TransportFactory = std::function<std::unique_ptr<Transport>(bool ssl)>;

struct Pop3CheckContext {
  SeenMessageTable& seen;
  const GlobalOptions& options;  // DelJunkMsg, DelKeywordMsg, DelWhoisUse, DelWhoisTest
  MessageJudge* judge;           // null: every new message is kept
  TransportFactory make_transport;
};

// Ran: `count` is the number of messages on the server (before any deletion), `fresh` 1 when a
// new message was found that was not deleted as junk. Failed (login or STAT) with its reason, or
// Stopped when the transports' stop ended it.
CheckOutcome CheckPop3Mailbox(Pop3CheckContext& context, const AccountSettings& account);

// The connection test: log in and, when that worked, log out. Touches no table.
CheckOutcome TestPop3Connection(const AccountSettings& account,
                                const TransportFactory& make_transport);

}  // namespace kitemail
