// The mail checks' memory of the previous check of each mailbox: 8 entries of a key and the
// identifiers (POP3) or message URLs (HTTPMail) seen then. Memory only, empty at start. Finding
// and freeing entries may happen from checks running side by side; an entry's list belongs to
// the one check of its mailbox that runs at a time.
#pragma once

#include <array>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mail/seen_list.h"
#include "settings/account_settings.h"

namespace kitemail {

struct SeenEntry {
  std::string key;  // empty: free
  SeenList list;
};

class SeenMessageTable {
 public:
  static constexpr std::size_t kEntries = 8;

  // The entry of `key`: the first that holds it, else the first free one, claimed for it. Null
  // when all entries hold other keys.
  SeenEntry* Find(std::string_view key);

  // Frees the entries whose keys are not in `keys`: mailboxes no longer configured give up
  // their memory, so that a renamed or new account always finds an entry.
  void ForgetAllExcept(const std::set<std::string, std::less<>>& keys);

  const std::array<SeenEntry, kEntries>& entries() const { return entries_; }

 private:
  std::array<SeenEntry, kEntries> entries_;
  std::mutex mutex_;
};

// The key of a POP3 mailbox: user name, "@", server name.
std::string Pop3MailboxKey(std::string_view user, std::string_view server);

// The key under which an account's check keeps its memory: the POP3 key for POP3 and APOP
// accounts, the user name alone for HTTPMail. Accounts with equal keys share one entry, so their
// checks must not run at the same time.
std::string MailboxMemoryKey(const AccountSettings& account);

}  // namespace kitemail
