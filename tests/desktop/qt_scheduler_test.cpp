/*
 * Tests QtScheduler: a timer started with StartTimer(40, 10) calls the constructor's callback with
 * id 40 on each tick. IsTimerRunning is true only for started ids, and after StopTimer no tick
 * arrives.
 */
#include "desktop/qt_scheduler.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <vector>

namespace kitemail {
namespace {

TEST(QtScheduler, TicksComeBackWithTheirIdsUntilStopped) {
  std::vector<int> ticks;
  QtScheduler scheduler([&](int id) { ticks.push_back(id); });
  scheduler.StartTimer(40, 10);
  EXPECT_TRUE(scheduler.IsTimerRunning(40));
  EXPECT_FALSE(scheduler.IsTimerRunning(2));
  QEventLoop loop;
  QTimer::singleShot(55, &loop, &QEventLoop::quit);
  loop.exec();
  scheduler.StopTimer(40);
  EXPECT_FALSE(scheduler.IsTimerRunning(40));
  // Over the 55 ms loop, a 10 ms timer could tick five times; three leaves slack for late ticks.
  EXPECT_GE(ticks.size(), 3u);
  for (int id : ticks) EXPECT_EQ(id, 40);
  const std::size_t seen = ticks.size();
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(ticks.size(), seen) << "a stopped timer stays quiet";
}

}  // namespace
}  // namespace kitemail
