#include "mail/seen_message_table.h"

namespace kitemail {

SeenEntry* SeenMessageTable::Find(std::string_view key) {
  std::lock_guard lock(mutex_);
  for (SeenEntry& entry : entries_) {
    if (entry.key.empty()) {
      entry.key = key;
      entry.list.clear();
      return &entry;
    }
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

void SeenMessageTable::ForgetAllExcept(const std::set<std::string, std::less<>>& keys) {
  std::lock_guard lock(mutex_);
  // Entries stay in order with free ones after the used ones, as Find expects.
  std::array<SeenEntry, kEntries> kept;
  std::size_t n = 0;
  for (SeenEntry& entry : entries_) {
    if (!entry.key.empty() && keys.count(entry.key) != 0) kept[n++] = std::move(entry);
  }
  entries_ = std::move(kept);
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
