/*
 * Tests that CoreMailboxChecks::BeginCycle prunes its seen-message table to the mailboxes in the
 * new snapshot. POP3 keys are user@server, and HTTP mail keys are the user alone.
 */
#include "app/core_mailbox_checks.h"

#include <gtest/gtest.h>

#include "stub/manual_clock.h"

namespace kitemail {
namespace {

// Take borrows the entry for a key, and the assertion expects one even for a new key. Store puts
// it back holding the new list.
void Remember(SeenMessageTable& table, std::string_view key, SeenList list) {
  std::optional<SeenMessageTable::Borrowed> entry = table.Take(key);
  ASSERT_TRUE(entry);
  entry->list = std::move(list);
  table.Store(key, std::move(*entry));
}

TEST(CoreMailboxChecks, EachCycleForgetsMailboxesThatAreNoLongerConfigured) {
  test::ManualClock clock;
  CoreMailboxChecks checks(clock);
  Remember(checks.seen(), "taro@old.example.jp", {"1"});
  Remember(checks.seen(), "taro@pop.example.jp", {"2"});
  Remember(checks.seen(), "web@example.com", {"http://x/1"});

  AccountSettings pop;
  pop.User = "taro";
  pop.Server = "pop.example.jp";
  AccountSettings web;
  web.User = "web@example.com";
  web.ServType = kServTypeHttpMail;
  CycleSnapshot snapshot;
  snapshot.settings.accounts = {pop, web};
  checks.BeginCycle(snapshot);

  // keys() lists all eight slots: the two kept mailboxes first, then unused slots.
  EXPECT_EQ(
      checks.seen().keys(),
      (std::vector<std::string>{"taro@pop.example.jp", "web@example.com", "", "", "", "", "", ""}));
  const auto kept = checks.seen().Take("taro@pop.example.jp");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->list, SeenList({"2"})) << "a configured mailbox keeps its memory";
}

}  // namespace
}  // namespace kitemail
