// One check of one HTTPMail account: find its folders (once per client), list the inbox, judge
// each unread message and move junk to the deleted-items folder, and report how many unread
// messages are not junk and whether any of them is new since the previous check.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mail/check_outcome.h"
#include "mail/http_mail_client.h"
#include "mail/seen_message_table.h"
#include "settings/account_settings.h"

namespace kitemail {

// The clients of up to 8 user names, each kept for the life of the program so that its cookies,
// nonces and folders carry over from check to check. A check borrows its user's client and gives
// it back; nothing outside the table points into it.
class HttpMailClientTable {
 public:
  static constexpr std::size_t kEntries = 8;
  HttpMailClientTable(const Clock& clock, NetLimits limits, FetchedMessageJudge* judge)
      : clock_(clock), limits_(limits), judge_(judge) {}

  struct Borrowed {
    std::unique_ptr<HttpMailClient> client;  // null: no entry could be had
    std::uint64_t ticket = 0;
  };
  // The client of `user`, made at its first use and moved out of its entry. Null when 8 other
  // users hold every entry, or when the client is lent out already.
  Borrowed Take(std::string_view user);
  // Moves a client back; dropped when its entry was forgotten meanwhile.
  void GiveBack(std::string_view user, Borrowed borrowed);
  // Releases the clients of user names that are not in `users`; a lent client is
  // released when it comes back.
  void ForgetAllExcept(const std::set<std::string, std::less<>>& users);
  // The user names of the entries in order, "" for a free one.
  std::vector<std::string> users() const;

 private:
  struct Entry {
    std::string user;
    std::unique_ptr<HttpMailClient> client;
    std::uint64_t lent = 0;
  };
  const Clock& clock_;
  NetLimits limits_;
  FetchedMessageJudge* judge_;
  std::array<Entry, kEntries> entries_;
  std::uint64_t next_ticket_ = 1;
  mutable std::mutex mutex_;
};

// Ran: `count` unread messages that are not junk, `fresh` 1 when one of them was not listed at
// the previous check. `options` gives the rule flags of each listing.
CheckOutcome CheckHttpMailMailbox(HttpMailClientTable& clients, SeenMessageTable& seen,
                                  const GlobalOptions& options, const AccountSettings& account);

// The connection test: the folder discovery with a client of its own, never one of a table.
CheckOutcome TestHttpMailConnection(const AccountSettings& account, const Clock& clock,
                                    NetLimits limits);

}  // namespace kitemail
