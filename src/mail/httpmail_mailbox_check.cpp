#include "mail/httpmail_mailbox_check.h"

namespace kitemail {

HttpMailClient* HttpMailClientTable::Find(std::string_view user) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.user.empty()) {
      entry.user = std::string(user);
      entry.client = std::make_unique<HttpMailClient>(clock_, limits_, judge_);
      return entry.client.get();
    }
    if (entry.user == user) return entry.client.get();
  }
  return nullptr;
}

void HttpMailClientTable::ForgetAllExcept(const std::set<std::string, std::less<>>& users) {
  std::lock_guard lock(mutex_);
  std::array<Entry, kEntries> kept;
  std::size_t n = 0;
  for (Entry& entry : entries_) {
    if (!entry.user.empty() && users.count(entry.user) != 0) kept[n++] = std::move(entry);
  }
  entries_ = std::move(kept);
}

int CheckHttpMailMailbox(HttpMailClientTable& clients, SeenMessageTable& seen,
                         const GlobalOptions& options, std::string_view user,
                         std::string_view password, std::string_view server, int* count,
                         int* fresh) {
  if (count != nullptr) *count = 0;
  if (fresh != nullptr) *fresh = 0;
  HttpMailClient* client = clients.Find(user);
  if (client == nullptr) return -1;  // a ninth user name: no traffic
  if (count == nullptr || fresh == nullptr) {
    return client->DiscoverFolders(user, password, server) == 0 ? 0 : -1;
  }
  // When every entry belongs to another mailbox, the check still runs, remembering nothing.
  SeenEntry transient;
  SeenEntry* entry = seen.Find(user);
  if (entry == nullptr) entry = &transient;

  if (client->DiscoverFolders(user, password, server) != 0) return -1;
  const HttpMailRules rules{options.DelJunkMsg != 0, options.DelKeywordMsg != 0,
                            options.DelWhoisUse != 0, options.DelWhoisTest != 0};
  const std::string list = client->ListInbox(rules);
  if (list == "Error") return -1;
  *count = client->GetNewCount();

  SeenList urls;
  std::size_t pos = 0;
  while (static_cast<int>(urls.size()) < *count && pos < list.size()) {
    const std::size_t lf = list.find('\n', pos);
    urls.push_back(
        std::string_view(list).substr(pos, lf == std::string::npos ? std::string::npos : lf - pos));
    pos = lf == std::string::npos ? list.size() : lf + 1;
  }
  const SeenIndex before(entry->list);
  for (std::size_t i = 0; i < urls.size() && *fresh == 0; ++i) {
    if (!before.Contains(urls[i])) *fresh = 1;
  }
  entry->list = std::move(urls);
  return 0;
}

}  // namespace kitemail
