/*
 * Checks TimerTable against a ManualClock: StartTimer registers an id with a period, NextDueMs
 * reports the earliest tick, and TakeDue hands out one due id per call, earliest tick first.
 * TakeAll drains everything due at the clock's current time.
 */
#include "app/timer_table.h"

#include <gtest/gtest.h>

#include "stub/manual_clock.h"

namespace kitemail {
namespace {

// Calls TakeDue until it returns an empty optional and keeps the ids in the order they came out.
std::vector<int> TakeAll(TimerTable& timers) {
  std::vector<int> ids;
  while (auto id = timers.TakeDue()) ids.push_back(*id);
  return ids;
}

TEST(TimerTable, FiresDueTimersInOrderOfTheirTicks) {
  test::ManualClock clock;
  TimerTable timers(clock);
  timers.StartTimer(2, 300);
  timers.StartTimer(30, 1000);
  timers.StartTimer(1, 180000);
  EXPECT_EQ(timers.NextDueMs(), clock.MonotonicMs() + 300);

  clock.AdvanceMs(299);
  EXPECT_TRUE(TakeAll(timers).empty());
  clock.AdvanceMs(1);
  EXPECT_EQ(TakeAll(timers), std::vector<int>{2});
  clock.AdvanceMs(700);
  // At 1000 ms timer 2 is due again from its 600 ms tick, which is earlier than timer 30's tick at
  // 1000, so it comes first. Its 900 ms tick has passed too, but it fires only once.
  EXPECT_EQ(TakeAll(timers), (std::vector<int>{2, 30}));
}

TEST(TimerTable, ATimerThatCameDueManyTimesWhileBusyFiresOnce) {
  test::ManualClock clock;
  TimerTable timers(clock);
  timers.StartTimer(2, 300);
  // Ten whole periods pass before the table is served.
  clock.AdvanceMs(10 * 300);
  EXPECT_EQ(TakeAll(timers), std::vector<int>{2});
  clock.AdvanceMs(299);
  EXPECT_TRUE(TakeAll(timers).empty()) << "the next tick is one period after it was served";
}

TEST(TimerTable, StopAndRestart) {
  test::ManualClock clock;
  TimerTable timers(clock);
  timers.StartTimer(1, 1000);
  clock.AdvanceMs(900);
  timers.StartTimer(1, 1000);  // restarting moves the tick
  clock.AdvanceMs(900);
  EXPECT_TRUE(TakeAll(timers).empty());
  timers.StopTimer(1);
  EXPECT_FALSE(timers.IsTimerRunning(1));
  EXPECT_EQ(timers.NextDueMs(), std::nullopt);
  timers.StartTimer(5, 0);
  EXPECT_EQ(timers.PeriodMs(5), 1) << "a zero period would spin";
}

}  // namespace
}  // namespace kitemail
