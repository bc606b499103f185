// One check of one HTTPMail account: find its folders (once per client), list the inbox, judge
// each unread message and move junk to the deleted-items folder, and report how many unread
// messages are not junk and whether any of them is new since the previous check.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "mail/http_mail_client.h"
#include "mail/seen_message_table.h"
#include "settings/account_settings.h"

namespace kitemail {

// The clients of up to 8 user names, each kept for the life of the program so that its cookies,
// nonces and folders carry over from check to check.
class HttpMailClientTable {
 public:
  static constexpr std::size_t kEntries = 8;
  HttpMailClientTable(const Clock& clock, NetLimits limits, FetchedMessageJudge* judge)
      : clock_(clock), limits_(limits), judge_(judge) {}

  // The client of `user`, made at its first use; null when 8 other users hold every entry.
  HttpMailClient* Find(std::string_view user);
  // Releases the clients of user names that are no longer configured.
  void ForgetAllExcept(const std::set<std::string, std::less<>>& users);

 private:
  struct Entry {
    std::string user;
    std::unique_ptr<HttpMailClient> client;
  };
  const Clock& clock_;
  NetLimits limits_;
  FetchedMessageJudge* judge_;
  std::array<Entry, kEntries> entries_;
  std::mutex mutex_;
};

// Returns 0 or -1. With `count` or `fresh` null the call is a connection test: only the folder
// discovery runs. `options` gives the rule flags of each listing.
int CheckHttpMailMailbox(HttpMailClientTable& clients, SeenMessageTable& seen,
                         const GlobalOptions& options, std::string_view user,
                         std::string_view password, std::string_view server, int* count,
                         int* fresh);

}  // namespace kitemail
