/*
 * Works out, without touching any window, where the notification board stands as it slides out of
 * the taskbar edge, waits and slides back. Show fixes the side, skin size, start point and step
 * periods when the board is hidden. Advance then runs each step whose due time has passed, moving
 * the edge by kPixelStep through OutDistance and SetOutDistance. Start sets the state and the next
 * due time, which Advance and NextStepDueMs read. geometry turns the start and current points into
 * the visible window rectangle.
 */
#include "notify/board_motion.h"

#include <algorithm>

namespace kitemail {

TaskbarSide TaskbarSideOf(const ScreenArea& area) {
  // Compared with the screen's own edges rather than with 0, so that a screen that does not
  // start at the desktop's origin is judged the same way as the first one.
  if (area.work.width() < area.screen.width()) {
    // Example: screen 0..1920 wide, work area 0..1860, same left edge, gives the right side.
    return area.work.left == area.screen.left ? TaskbarSide::kRight : TaskbarSide::kLeft;
  }
  // A shorter work area with the same top as the screen has its taskbar below, which falls through
  // to the bottom case.
  if (area.work.height() < area.screen.height() && area.work.top != area.screen.top) {
    return TaskbarSide::kTop;
  }
  return TaskbarSide::kBottom;
}

namespace {

bool Horizontal(TaskbarSide side) {
  return side == TaskbarSide::kLeft || side == TaskbarSide::kRight;
}

// One step period: the phase's time over the number of 5-pixel steps, both divisions integer.
// A skin smaller than one step takes the phase in a single step instead of dividing by zero.
std::int64_t StepPeriod(std::int64_t phase_ms, int size) {
  // Example: size 100 and 1000 ms give 20 steps of 50 ms; size 3 gives 3 / 5 = 0, raised to one
  // step.
  const std::int64_t steps = std::max(1, size / BoardMotion::kPixelStep);
  return phase_ms / steps;
}

}  // namespace

void BoardMotion::Show(const ScreenArea& area, int skin_width, int skin_height, bool on_top,
                       std::int64_t show_ms, std::int64_t stay_ms, std::int64_t hide_ms) {
  // These two are taken on every call, so a later Show changes them for the coming steps in any
  // state.
  on_top_ = on_top;
  stay_ms_ = stay_ms;
  const std::int64_t now = clock_.MonotonicMs();
  switch (state_) {
    case BoardState::kHidden: {
      // Side, size, start point and periods are fixed only from hidden; later calls keep the first
      // area and skin.
      side_ = TaskbarSideOf(area);
      width_ = std::max(0, skin_width);
      height_ = std::max(0, skin_height);
      const int size = Horizontal(side_) ? width_ : height_;
      show_step_ms_ = StepPeriod(show_ms, size);
      hide_step_ms_ = StepPeriod(hide_ms, size);
      const ScreenRect& work = area.work;
      switch (side_) {
        case TaskbarSide::kRight:
          // Each start point puts the board just past the work area's edge, fully hidden: for the
          // right side, its left edge lies at work.right.
          start_x_ = work.right;
          start_y_ = work.bottom - height_;
          break;
        case TaskbarSide::kLeft:
          start_x_ = work.left - width_;
          start_y_ = work.bottom - height_;
          break;
        case TaskbarSide::kTop:
          start_x_ = work.right - width_;
          start_y_ = work.top - height_;
          break;
        case TaskbarSide::kBottom:
          start_x_ = work.right - width_;
          start_y_ = work.bottom;
          break;
      }
      // Current equals start, so OutDistance is 0 when appearing begins.
      current_x_ = start_x_;
      current_y_ = start_y_;
      topmost_ = false;
      Start(BoardState::kAppearing, show_step_ms_, now);
      break;
    }
    case BoardState::kAppearing:
      break;
    case BoardState::kWaiting:
      Start(BoardState::kWaiting, stay_ms_, now);
      break;
    case BoardState::kDisappearing:
      SnapFullyOut();
      topmost_ = false;
      Start(BoardState::kWaiting, stay_ms_, now);
      break;
  }
}

void BoardMotion::Hide() {
  state_ = BoardState::kHidden;
  topmost_ = false;
}

void BoardMotion::Start(BoardState state, std::int64_t period_ms, std::int64_t from_ms) {
  state_ = state;
  // Besides the reason in the header, Advance's catch-up loop needs a period above 0: with 0,
  // due_ms_ would never pass now and the loop would not end.
  period_ms_ = std::max(kMinPeriodMs, period_ms);
  // Advance passes a step's due time as from_ms rather than now, so late calls do not push later
  // steps back.
  due_ms_ = from_ms + period_ms_;
}

bool BoardMotion::Advance() {
  const std::int64_t now = clock_.MonotonicMs();
  bool changed = false;
  // Example: 50 ms steps and a call 160 ms after the due time run four steps here.
  while (state_ != BoardState::kHidden && due_ms_ <= now) {
    const std::int64_t tick = due_ms_;
    changed = true;
    switch (state_) {
      case BoardState::kAppearing:
        topmost_ = on_top_;
        // A step that finds the board already fully out starts the wait from this tick, so the
        // wait follows one extra step period.
        if (StepAppearing()) {
          due_ms_ = tick + period_ms_;
        } else {
          Start(BoardState::kWaiting, stay_ms_, tick);
        }
        break;
      case BoardState::kWaiting:
        Start(BoardState::kDisappearing, hide_step_ms_, tick);
        break;
      case BoardState::kDisappearing:
        topmost_ = false;
        if (StepDisappearing()) {
          due_ms_ = tick + period_ms_;
        } else {
          Hide();
        }
        break;
      case BoardState::kHidden:
        break;
    }
  }
  // True once any step ran, even one that found the board already at its end.
  return changed;
}

int BoardMotion::FullDistance() const {
  return Horizontal(side_) ? width_ : height_;
}

int BoardMotion::OutDistance() const {
  switch (side_) {
    case TaskbarSide::kBottom:
      // The board rises from work.bottom, so current_y_ above start_y_ means standing out.
      return start_y_ - current_y_;
    case TaskbarSide::kTop:
      return current_y_ - start_y_;
    case TaskbarSide::kLeft:
      return current_x_ - start_x_;
    case TaskbarSide::kRight:
      return start_x_ - current_x_;
  }
  return 0;
}

void BoardMotion::SetOutDistance(int distance) {
  switch (side_) {
    case TaskbarSide::kBottom:
      // Each case inverts the matching case of OutDistance.
      current_y_ = start_y_ - distance;
      break;
    case TaskbarSide::kTop:
      current_y_ = start_y_ + distance;
      break;
    case TaskbarSide::kLeft:
      current_x_ = start_x_ + distance;
      break;
    case TaskbarSide::kRight:
      current_x_ = start_x_ - distance;
      break;
  }
}

// Each step moves the edge by 5 pixels and stops exactly at the end, so the window is never
// larger than its skin nor of negative size when the size is not a multiple of 5.
bool BoardMotion::StepAppearing() {
  const int out = OutDistance();
  if (out >= FullDistance()) return false;
  // Example: size 12 goes 5, 10, 12; the next call returns false.
  SetOutDistance(std::min(out + kPixelStep, FullDistance()));
  return true;
}

bool BoardMotion::StepDisappearing() {
  const int out = OutDistance();
  if (out <= 0) return false;
  SetOutDistance(std::max(out - kPixelStep, 0));
  return true;
}

void BoardMotion::SnapFullyOut() {
  SetOutDistance(FullDistance());
}

BoardGeometry BoardMotion::geometry() const {
  if (state_ == BoardState::kHidden) return {};
  const int out = OutDistance();
  switch (side_) {
    case TaskbarSide::kBottom:
      // The window is only the part already out, so its height is the out distance and it grows
      // upward.
      return {current_x_, current_y_, width_, out};
    case TaskbarSide::kTop:
      // y stays at start_y_ + height_, the work area's top; example: top 40, height 100, start_y_
      // -60, y 40.
      return {current_x_, start_y_ + height_, width_, out};
    case TaskbarSide::kLeft:
      // x stays at the work area's left edge while the width grows.
      return {start_x_ + width_, current_y_, out, height_};
    case TaskbarSide::kRight:
      // x follows current_x_ and the width is the out distance, so the right edge stays at
      // work.right.
      return {current_x_, current_y_, out, height_};
  }
  return {};
}

std::optional<std::int64_t> BoardMotion::NextStepDueMs() const {
  if (state_ == BoardState::kHidden) return std::nullopt;
  return due_ms_;
}

std::optional<std::int64_t> BoardMotion::MsUntilNextStep() const {
  const auto due = NextStepDueMs();
  if (!due) return std::nullopt;
  return std::max<std::int64_t>(0, *due - clock_.MonotonicMs());
}

}  // namespace kitemail
