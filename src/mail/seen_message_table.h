// The mail checks' memory of the previous check of each mailbox: 8 entries of a key and the
// identifiers (POP3) or message URLs (HTTPMail) seen then. Memory only, empty at start. Checks
// running side by side borrow an entry's list by value and give it back; nothing outside the
// table points into it.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mail/seen_list.h"
#include "settings/account_settings.h"

namespace kitemail {

class SeenMessageTable {
 public:
  static constexpr std::size_t kEntries = 8;

  struct Borrowed {
    SeenList list;
    std::uint64_t ticket = 0;  // hands the list back to the entry it came from
  };

  // Moves out the list of `key`'s entry: the first that holds the key, else the first free one,
  // claimed with an empty list. Nullopt when all entries hold other keys, or the entry is lent
  // out already: the check then runs remembering nothing.
  std::optional<Borrowed> Take(std::string_view key);
  // Moves a list back into the entry it was taken from; dropped when that entry was forgotten
  // meanwhile.
  void Store(std::string_view key, Borrowed borrowed);

  // Frees the entries whose keys are not in `keys`, so that a renamed or new account always
  // finds an entry. A list that is lent out is not waited for: it is dropped when it comes back.
  void ForgetAllExcept(const std::set<std::string, std::less<>>& keys);

  // The keys of the entries in order, "" for a free one.
  std::vector<std::string> keys() const;

 private:
  struct Entry {
    std::string key;  // empty: free
    SeenList list;
    std::uint64_t lent = 0;  // the ticket of the check that holds the list; 0: at home
  };
  std::array<Entry, kEntries> entries_;
  std::uint64_t next_ticket_ = 1;
  mutable std::mutex mutex_;
};

// One check's use of a mailbox's memory: takes the list on construction and gives it back on
// destruction, changed or not. Without an entry, the list is the check's own and is forgotten.
class SeenListLease {
 public:
  SeenListLease(SeenMessageTable& table, std::string key);
  ~SeenListLease();
  SeenListLease(const SeenListLease&) = delete;
  SeenListLease& operator=(const SeenListLease&) = delete;

  SeenList& list() { return borrowed_.list; }
  bool remembered() const { return remembered_; }

 private:
  SeenMessageTable& table_;
  std::string key_;
  SeenMessageTable::Borrowed borrowed_;
  bool remembered_ = false;
};

// The key of a POP3 mailbox: user name, "@", server name.
std::string Pop3MailboxKey(std::string_view user, std::string_view server);

// The key under which an account's check keeps its memory: the POP3 key for POP3 and APOP
// accounts, the user name alone for HTTPMail. Accounts with equal keys share one entry, so their
// checks must not run at the same time.
std::string MailboxMemoryKey(const AccountSettings& account);

}  // namespace kitemail
