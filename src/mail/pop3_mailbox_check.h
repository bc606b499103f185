// One check of one POP3 or APOP mailbox: log in, count the messages, find the new ones by their
// unique identifiers, hand each new one to the junk rules when junk removal is on, delete junk
// unless only logging is asked for, log out.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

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

// Returns 0 when the check ran, -1 when it failed (login or STAT). `count` receives the number
// of messages on the server (before any deletion), `fresh` 1 when a new message was found that
// was not deleted as junk. With `count` or `fresh` null the call only tests the login.
int CheckPop3Mailbox(Pop3CheckContext& context, std::string_view user, std::string_view password,
                     std::string_view server, int port, int login_method, int ssl, int* count,
                     int* fresh);

}  // namespace kitemail
