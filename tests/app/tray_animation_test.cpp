/*
 * Feeds status lists to TrayAnimation::Tick and checks the icon it returns. A 1 in the list cycles
 * mail frames 0 to 3, and a -1 shows kErrorIcon ahead of mail. All zeros show kIdleIcon, and an
 * empty optional leaves the tray icon as it is.
 */
#include "app/tray_animation.h"

#include <gtest/gtest.h>

#include <vector>

namespace kitemail {
namespace {

// Calls Tick n times with the same statuses and returns every result, including the empty ones.
std::vector<std::optional<int>> Ticks(TrayAnimation& animation, std::vector<int> statuses, int n) {
  std::vector<std::optional<int>> shown;
  for (int i = 0; i < n; ++i) shown.push_back(animation.Tick(statuses));
  return shown;
}

constexpr std::nullopt_t kNone = std::nullopt;

TEST(TrayAnimation, MailCyclesFourFramesAndResumesWhereItStopped) {
  TrayAnimation a;
  EXPECT_EQ(Ticks(a, {0, 1}, 5), (std::vector<std::optional<int>>{0, 1, 2, 3, 0}));
  EXPECT_EQ(Ticks(a, {0, 0}, 2), (std::vector<std::optional<int>>{kIdleIcon, kNone}))
      << "the idle icon is set once";
  EXPECT_EQ(Ticks(a, {1}, 2), (std::vector<std::optional<int>>{1, 2})) << "frame not reset";
}

TEST(TrayAnimation, ErrorWinsOverMailAndIsSetOnce) {
  TrayAnimation a;
  EXPECT_EQ(Ticks(a, {1, -1}, 3), (std::vector<std::optional<int>>{kErrorIcon, kNone, kNone}));
  EXPECT_EQ(a.frame(), 0) << "no animation while an account is in error";
}

TEST(TrayAnimation, NoAccountsKeepsTheStartIconUntilSomethingWasShown) {
  TrayAnimation a;
  // With no accounts and nothing shown yet, Tick leaves the icon alone. Once the error icon has
  // been shown, an empty list sets the idle icon.
  EXPECT_EQ(Ticks(a, {}, 2), (std::vector<std::optional<int>>{kNone, kNone}));
  a.Tick(std::vector<int>{-1});
  EXPECT_EQ(Ticks(a, {}, 2), (std::vector<std::optional<int>>{kIdleIcon, kNone}));
}

}  // namespace
}  // namespace kitemail
