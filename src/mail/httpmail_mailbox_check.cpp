#include "mail/httpmail_mailbox_check.h"

namespace kitemail {
namespace {

CheckOutcome FailureOf(const HttpMailClient& client) {
  if (client.stopped()) return CheckOutcome::Stopped();
  return CheckOutcome::Failed(client.failure_reason());
}

// The table's client for one check, given back when the check ends.
class ClientLease {
 public:
  ClientLease(HttpMailClientTable& table, std::string_view user)
      : table_(table), user_(user), borrowed_(table.Take(user)) {}
  ~ClientLease() {
    if (borrowed_.client) table_.GiveBack(user_, std::move(borrowed_));
  }
  ClientLease(const ClientLease&) = delete;
  ClientLease& operator=(const ClientLease&) = delete;
  HttpMailClient* get() { return borrowed_.client.get(); }

 private:
  HttpMailClientTable& table_;
  std::string user_;
  HttpMailClientTable::Borrowed borrowed_;
};

}  // namespace

HttpMailClientTable::Borrowed HttpMailClientTable::Take(std::string_view user) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.user.empty()) {
      entry.user = std::string(user);
      entry.client = std::make_unique<HttpMailClient>(clock_, limits_, judge_);
    } else if (entry.user != user) {
      continue;
    }
    if (entry.lent != 0) return {};
    entry.lent = next_ticket_++;
    return {std::move(entry.client), entry.lent};
  }
  return {};
}

void HttpMailClientTable::GiveBack(std::string_view user, Borrowed borrowed) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.user == user && entry.lent == borrowed.ticket) {
      entry.client = std::move(borrowed.client);
      entry.lent = 0;
      return;
    }
  }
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

std::vector<std::string> HttpMailClientTable::users() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const Entry& entry : entries_) result.push_back(entry.user);
  return result;
}

CheckOutcome CheckHttpMailMailbox(HttpMailClientTable& clients, SeenMessageTable& seen,
                                  const GlobalOptions& options, const AccountSettings& account) {
  ClientLease client(clients, account.User);
  if (client.get() == nullptr) {
    return CheckOutcome::Failed("more than 8 HTTPMail user names");  // no traffic
  }
  // When every entry belongs to another mailbox, the check still runs, remembering nothing.
  SeenListLease memory(seen, account.User);

  if (client.get()->DiscoverFolders(account.User, account.Passwd, account.Server) != 0) {
    return FailureOf(*client.get());
  }
  const HttpMailRules rules{options.DelJunkMsg != 0, options.DelKeywordMsg != 0,
                            options.DelWhoisUse != 0, options.DelWhoisTest != 0};
  const std::string list = client.get()->ListInbox(rules);
  if (list == kHttpMailErrorText) return FailureOf(*client.get());
  const int count = client.get()->GetNewCount();

  SeenList urls;
  std::size_t pos = 0;
  while (static_cast<int>(urls.size()) < count && pos < list.size()) {
    const std::size_t lf = list.find('\n', pos);
    urls.push_back(
        std::string_view(list).substr(pos, lf == std::string::npos ? std::string::npos : lf - pos));
    pos = lf == std::string::npos ? list.size() : lf + 1;
  }
  int fresh = 0;
  const SeenIndex before(memory.list());
  for (std::size_t i = 0; i < urls.size() && fresh == 0; ++i) {
    if (!before.Contains(urls[i])) fresh = 1;
  }
  memory.list() = std::move(urls);
  return CheckOutcome::Ran(count, fresh);
}

CheckOutcome TestHttpMailConnection(const AccountSettings& account, const Clock& clock,
                                    NetLimits limits) {
  HttpMailClient client(clock, limits, nullptr);
  if (client.DiscoverFolders(account.User, account.Passwd, account.Server) != 0) {
    return FailureOf(client);
  }
  return CheckOutcome::Ran(0, 0);
}

}  // namespace kitemail
