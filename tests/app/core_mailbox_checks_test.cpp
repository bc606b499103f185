#include "app/core_mailbox_checks.h"

#include <gtest/gtest.h>

#include "stub/manual_clock.h"

namespace kitemail {
namespace {

TEST(CoreMailboxChecks, EachCycleForgetsMailboxesThatAreNoLongerConfigured) {
  test::ManualClock clock;
  CoreMailboxChecks checks(clock);
  checks.seen().Find("taro@old.example.jp")->list = {"1"};
  checks.seen().Find("taro@pop.example.jp")->list = {"2"};
  checks.seen().Find("web@example.com")->list = {"http://x/1"};

  AccountSettings pop;
  pop.User = "taro";
  pop.Server = "pop.example.jp";
  AccountSettings web;
  web.User = "web@example.com";
  web.ServType = kServTypeHttpMail;
  CycleSnapshot snapshot;
  snapshot.settings.accounts = {pop, web};
  checks.BeginCycle(snapshot);

  EXPECT_EQ(checks.seen().entries()[0].key, "taro@pop.example.jp");
  EXPECT_EQ(checks.seen().entries()[0].list, std::vector<std::string>{"2"});
  EXPECT_EQ(checks.seen().entries()[1].key, "web@example.com");
  EXPECT_EQ(checks.seen().entries()[2].key, "");
}

}  // namespace
}  // namespace kitemail
