/*
 * Drives BoardMotion with a manual clock. Show places the board against the taskbar side it finds
 * from the screen and the work area, then starts it appearing, and each Advance applies the
 * 5-pixel steps that fell due. The board rises over the show time, waits for the stay time, sinks
 * back and hides; its geometry is x, y, width and height. Showing again, hiding, late calls, and
 * skins too small for one step are checked along the way.
 */
#include "notify/board_motion.h"

#include <gtest/gtest.h>

#include "stub/manual_clock.h"

namespace kitemail {
namespace {

constexpr ScreenRect kScreen{0, 0, 1024, 768};
// Screen and work area are given as left, top, right, bottom, so here the taskbar takes the bottom
// 30 pixels.
constexpr ScreenArea kBottomTaskbar{kScreen, {0, 0, 1024, 738}};

struct Board {
  test::ManualClock clock;
  BoardMotion motion{clock};

  void Show(const ScreenArea& area = kBottomTaskbar, int width = 220, int height = 120,
            bool on_top = false) {
    // 500 ms to rise and 3000 ms to stay, as the step times and waits below show.
    motion.Show(area, width, height, on_top, 500, 3000, 500);
  }
  // Moves the clock by `ms` and lets the board take the steps that fell due.
  void Run(std::int64_t ms) {
    clock.AdvanceMs(ms);
    motion.Advance();
  }
};

TEST(BoardMotion, RisesOutOfABottomTaskbarWaitsAndSinksBack) {
  Board b;
  b.Show();
  EXPECT_EQ(b.motion.side(), TaskbarSide::kBottom);
  EXPECT_EQ(b.motion.show_step_ms(), 20) << "500 / (120 / 5)";
  // x = 1024 - 220 = 804, the right edge of the work area; y = 738, the top of the taskbar; height
  // stays 0 until the first step.
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 738, 220, 0}));
  EXPECT_EQ(b.motion.MsUntilNextStep(), 20);

  // Step k shows 5k pixels and moves the top up by the same amount, so step 24 reaches the full
  // 120.
  for (int step = 1; step <= 24; ++step) {
    b.Run(20);
    ASSERT_EQ(b.motion.geometry(), (BoardGeometry{804, 738 - 5 * step, 220, 5 * step}))
        << "step " << step;
    ASSERT_EQ(b.motion.state(), BoardState::kAppearing);
  }
  b.Run(20);
  EXPECT_EQ(b.motion.state(), BoardState::kWaiting) << "the 25th tick finds it fully out";
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 618, 220, 120}));
  // Waiting takes the whole stay time: after 2999 ms it still waits, and at 3000 it starts to
  // sink.
  EXPECT_EQ(b.motion.MsUntilNextStep(), 3000);

  b.Run(2999);
  EXPECT_EQ(b.motion.state(), BoardState::kWaiting);
  b.Run(1);
  EXPECT_EQ(b.motion.state(), BoardState::kDisappearing);
  // Sinking uses the same 20 ms, 5-pixel steps downward: height goes from 120 to 115 and y from
  // 618 to 623. After 23 more steps the height is 0, and the next tick hides the board.
  b.Run(20);
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 623, 220, 115}));
  b.Run(23 * 20);
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 738, 220, 0}));
  b.Run(20);
  EXPECT_EQ(b.motion.state(), BoardState::kHidden);
  EXPECT_EQ(b.motion.geometry(), BoardGeometry{});
  EXPECT_EQ(b.motion.NextStepDueMs(), std::nullopt);
}

TEST(BoardMotion, EachTaskbarSide) {
  struct Case {
    const char* name;
    ScreenArea area;
    TaskbarSide side;
    std::int64_t step_ms;
    int steps;  // to stand fully out
    BoardGeometry start, after_one_step, full;
  };
  // On the left and right sides the width grows instead: 220 / 5 = 44 steps over 500 ms give 11 ms
  // each. On the right, x is the work area's right edge minus the width shown. At the top, y stays
  // at the work area's top and the board grows down. A screen with no taskbar is handled as
  // bottom, starting from the screen's edge.
  const Case cases[] = {
      {"bottom",
       kBottomTaskbar,
       TaskbarSide::kBottom,
       20,
       24,
       {804, 738, 220, 0},
       {804, 733, 220, 5},
       {804, 618, 220, 120}},
      {"top",
       {kScreen, {0, 30, 1024, 768}},
       TaskbarSide::kTop,
       20,
       24,
       {804, 30, 220, 0},
       {804, 30, 220, 5},
       {804, 30, 220, 120}},
      {"left",
       {kScreen, {60, 0, 1024, 768}},
       TaskbarSide::kLeft,
       11,
       44,
       {60, 648, 0, 120},
       {60, 648, 5, 120},
       {60, 648, 220, 120}},
      {"right",
       {kScreen, {0, 0, 964, 768}},
       TaskbarSide::kRight,
       11,
       44,
       {964, 648, 0, 120},
       {959, 648, 5, 120},
       {744, 648, 220, 120}},
      {"no taskbar",
       {kScreen, kScreen},
       TaskbarSide::kBottom,
       20,
       24,
       {804, 768, 220, 0},
       {804, 763, 220, 5},
       {804, 648, 220, 120}},
      {"second screen, bottom",
       {{1920, 0, 3200, 1024}, {1920, 0, 3200, 994}},
       TaskbarSide::kBottom,
       20,
       24,
       {2980, 994, 220, 0},
       {2980, 989, 220, 5},
       {2980, 874, 220, 120}},
      {"second screen, right",
       {{1920, 0, 3200, 1024}, {1920, 0, 3150, 1024}},
       TaskbarSide::kRight,
       11,
       44,
       {3150, 904, 0, 120},
       {3145, 904, 5, 120},
       {2930, 904, 220, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.Show(c.area);
    EXPECT_EQ(b.motion.side(), c.side);
    EXPECT_EQ(b.motion.show_step_ms(), c.step_ms);
    EXPECT_EQ(b.motion.geometry(), c.start);
    b.Run(c.step_ms);
    EXPECT_EQ(b.motion.geometry(), c.after_one_step);
    b.Run(c.step_ms * (c.steps - 1));
    EXPECT_EQ(b.motion.geometry(), c.full);
    EXPECT_EQ(b.motion.state(), BoardState::kAppearing);
    b.Run(c.step_ms);
    EXPECT_EQ(b.motion.state(), BoardState::kWaiting);
    // Covers the stay, every sinking step and the tick that hides the board.
    b.Run(3000 + c.step_ms * (c.steps + 1));
    EXPECT_EQ(b.motion.state(), BoardState::kHidden);
  }
}

TEST(BoardMotion, ShowWhileShownRestartsTheWaitOrSnapsBackOut) {
  Board b;
  b.Show();
  b.Run(100);
  b.Show();  // appearing: goes on where it is
  // Five steps in 100 ms give height 25; the later 400 ms bring the count to 24 steps plus the
  // 25th tick, where the board waits.
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 713, 220, 25}));
  b.Run(400);
  EXPECT_EQ(b.motion.state(), BoardState::kWaiting) << "still out after 24 steps in all";

  b.Run(2000);
  b.Show();  // waiting: another full stay time from now
  EXPECT_EQ(b.motion.MsUntilNextStep(), 3000);
  b.Run(2999);
  EXPECT_EQ(b.motion.state(), BoardState::kWaiting);
  // The extra 1 ms starts the sinking, then four 20 ms steps take the height from 120 down to 100.
  b.Run(1 + 4 * 20);
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 638, 220, 100}));

  b.Show();  // disappearing: back out at once, then a full stay time
  EXPECT_EQ(b.motion.state(), BoardState::kWaiting);
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 618, 220, 120}));
  EXPECT_EQ(b.motion.MsUntilNextStep(), 3000);

  b.motion.Hide();
  EXPECT_EQ(b.motion.state(), BoardState::kHidden);
  EXPECT_FALSE(b.motion.Advance()) << "nothing runs after Hide";
  b.Run(10'000);
  EXPECT_EQ(b.motion.geometry(), BoardGeometry{});
}

TEST(BoardMotion, HideBeforeTheFirstStepKeepsTheBoardHidden) {
  Board b;
  b.Show();
  b.motion.Hide();
  b.Run(1000);
  EXPECT_EQ(b.motion.state(), BoardState::kHidden);
}

TEST(BoardMotion, StaysOnTopOnlyWhileAppearingWhenAsked) {
  Board b;
  b.Show(kBottomTaskbar, 220, 120, /*on_top=*/true);
  b.Run(20);
  EXPECT_TRUE(b.motion.topmost());
  // 480 ms finish the rising and 3000 ms the stay, leaving the board at the start of sinking.
  b.Run(480 + 3000);
  EXPECT_TRUE(b.motion.topmost()) << "placed on top by the last appearing step";
  b.Run(20);
  EXPECT_FALSE(b.motion.topmost()) << "sinking is never on top";
}

TEST(BoardMotion, LateCallsCatchUpStepByStep) {
  Board b;
  b.Show();
  // 24 steps of 20 ms fit in 490 ms, and the 25th is due at 500.
  b.Run(490);  // one call for 24 steps
  EXPECT_EQ(b.motion.geometry(), (BoardGeometry{804, 618, 220, 120}));
  EXPECT_EQ(b.motion.MsUntilNextStep(), 10) << "the rhythm is kept, not restarted";
  b.Run(60'000);
  EXPECT_EQ(b.motion.state(), BoardState::kHidden);
}

// Sizes that are not a multiple of the 5-pixel step, smaller than one step, or empty; and a zero
// time. Each ends fully out at exactly its size, waits, and hides, without dividing by zero.
TEST(BoardMotion, OddAndTinySkinsAndZeroTimes) {
  struct Case {
    int width, height;
    std::int64_t show_ms;
    std::int64_t step_ms;
    int steps;
  };
  // In the first case 122 / 5 = 24 gives 500 / 24 = 20 ms per step. In the second, 3 / 5 = 0
  // steps, so one step takes all 500 ms.
  const Case cases[] = {
      {220, 122, 500, 20, 25},  // 122 / 5 = 24 periods of 20 ms; the last step is 2 pixels
      {3, 3, 500, 500, 1},      // smaller than one step: the whole show time in one step
      {220, 0, 500, 500, 0},    // no skin: nothing to show, waits at once
      {220, 120, 0, 0, 24},     // zero show time: 1 ms steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.show_ms);
    Board b;
    b.motion.Show(kBottomTaskbar, c.width, c.height, false, c.show_ms, 3000, c.show_ms);
    EXPECT_EQ(b.motion.show_step_ms(), c.step_ms);
    // A step time of 0 still moves at kMinPeriodMs, so the clock is advanced by at least that much
    // per step.
    const std::int64_t period = std::max<std::int64_t>(c.step_ms, BoardMotion::kMinPeriodMs);
    b.Run(period * c.steps);
    EXPECT_EQ(b.motion.geometry().height, c.height);
    b.Run(period);
    EXPECT_EQ(b.motion.state(), BoardState::kWaiting);
    b.Run(3000 + period * c.steps);
    EXPECT_EQ(b.motion.geometry().height, 0) << "never below its start";
    b.Run(period);
    EXPECT_EQ(b.motion.state(), BoardState::kHidden);
  }
}

}  // namespace
}  // namespace kitemail
