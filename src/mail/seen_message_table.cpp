/*
 * Lends each mailbox's seen list out of a fixed table under one mutex. Take moves a list out with
 * a new ticket, Store moves it back only into an entry whose key and ticket still match, and
 * SeenListLease pairs the two over one check's life. ForgetAllExcept keeps used entries ahead of
 * free ones, which Take's single scan relies on.
 */
#include "mail/seen_message_table.h"

namespace kitemail {

std::optional<SeenMessageTable::Borrowed> SeenMessageTable::Take(std::string_view key) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    // The first free entry is claimed here, and because used entries come first, a key that is
    // already held is found before any free entry.
    if (entry.key.empty()) {
      entry.key = key;
      entry.list.clear();
    } else if (entry.key != key) {
      continue;
    }
    if (entry.lent != 0) return std::nullopt;
    // Tickets start at 1 so that 0 can mean the list is at home.
    entry.lent = next_ticket_++;
    return Borrowed{std::move(entry.list), entry.lent};
  }
  return std::nullopt;
}

void SeenMessageTable::Store(std::string_view key, Borrowed borrowed) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    // Example: an entry is forgotten while lent and then claimed again for the same key. It now
    // carries a new ticket, so the first lease's list finds no match here and is dropped.
    if (entry.key == key && entry.lent == borrowed.ticket) {
      entry.list = std::move(borrowed.list);
      entry.lent = 0;
      return;
    }
  }
}

void SeenMessageTable::ForgetAllExcept(const std::set<std::string, std::less<>>& keys) {
  std::lock_guard lock(mutex_);
  // Entries stay in order with free ones after the used ones, as Take expects.
  std::array<Entry, kEntries> kept;
  std::size_t n = 0;
  for (Entry& entry : entries_) {
    // Kept entries keep their lent ticket, so a list that is out on loan can still come home.
    if (!entry.key.empty() && keys.count(entry.key) != 0) kept[n++] = std::move(entry);
  }
  entries_ = std::move(kept);
}

std::vector<std::string> SeenMessageTable::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const Entry& entry : entries_) result.push_back(entry.key);
  return result;
}

SeenListLease::SeenListLease(SeenMessageTable& table, std::string key)
    : table_(table), key_(std::move(key)) {
  if (std::optional<SeenMessageTable::Borrowed> borrowed = table_.Take(key_)) {
    borrowed_ = std::move(*borrowed);
    remembered_ = true;
  }
}

SeenListLease::~SeenListLease() {
  if (remembered_) table_.Store(key_, std::move(borrowed_));
}

std::string Pop3MailboxKey(std::string_view user, std::string_view server) {
  std::string key(user);
  key += '@';
  key += server;
  return key;
}

std::string MailboxMemoryKey(const AccountSettings& account) {
  return account.IsPop3Kind() ? Pop3MailboxKey(account.User, account.Server) : account.User;
}

}  // namespace kitemail
