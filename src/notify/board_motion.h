// How the notification board slides out of the taskbar, waits and slides back, as plain logic
// driven by a Clock. The window asks where it stands and when the next step is due, and calls
// Advance() at that time; it draws and places itself, nothing else.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace kitemail {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The screen and its work area (the screen less the taskbar), in screen pixels.
struct ScreenArea {
  ScreenRect screen;
  ScreenRect work;
};

// The edge the board comes out of, numbered as the motion's tables and tests know them.
enum class TaskbarSide { kTop = 1, kLeft = 2, kRight = 3, kBottom = 4 };

// Right when the work area is narrower than the screen and starts at its left edge, left when it
// is narrower and starts elsewhere, top when it is lower and does not start at the screen's top,
// bottom otherwise (also when no taskbar takes space).
TaskbarSide TaskbarSideOf(const ScreenArea& area);

enum class BoardState { kHidden = 0, kAppearing = 1, kWaiting = 2, kDisappearing = 3 };

// The window's place and size in screen pixels. The skin is drawn at the window's (0, 0).
struct BoardGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BoardGeometry&, const BoardGeometry&) = default;
};

class BoardMotion {
 public:
  static constexpr int kPixelStep = 5;
  // A step period or stay time below this is raised to it, so that a tiny skin or a zero time
  // cannot make a step due at the time it was started.
  static constexpr std::int64_t kMinPeriodMs = 1;

  explicit BoardMotion(const Clock& clock) : clock_(clock) {}

  // Shows the board with a skin of `skin_width` x `skin_height`:
  //  - hidden: starts to appear from behind the taskbar (the side and the start position are
  //    taken from `area` now);
  //  - appearing: goes on (the caller repaints the new text);
  //  - waiting: waits the full `stay_ms` again;
  //  - disappearing: snaps back fully out and waits the full `stay_ms` again.
  void Show(const ScreenArea& area, int skin_width, int skin_height, bool on_top,
            std::int64_t show_ms, std::int64_t stay_ms, std::int64_t hide_ms);

  // Ends any state at once.
  void Hide();

  // Runs every step that has fallen due by now, each at its own due time, so a late call catches
  // up. Returns whether the geometry, the state or the on-top placement changed.
  bool Advance();

  BoardState state() const { return state_; }
  bool visible() const { return state_ != BoardState::kHidden; }
  // (0, 0) with size 0 x 0 when hidden.
  BoardGeometry geometry() const;
  // Whether the window is to be placed above all other windows.
  bool topmost() const { return topmost_; }

  // Monotonic time of the next step, or nullopt when nothing is running.
  std::optional<std::int64_t> NextStepDueMs() const;
  // Milliseconds until the next step (0 when overdue), or nullopt when nothing is running.
  std::optional<std::int64_t> MsUntilNextStep() const;

  TaskbarSide side() const { return side_; }
  std::int64_t show_step_ms() const { return show_step_ms_; }
  std::int64_t hide_step_ms() const { return hide_step_ms_; }

 private:
  void Start(BoardState state, std::int64_t period_ms, std::int64_t from_ms);
  bool StepAppearing();     // false when the board was already fully out
  bool StepDisappearing();  // false when the board was already fully in
  void SnapFullyOut();
  // The moving edge as the distance the board stands out, 0 to the full size along the motion.
  int OutDistance() const;
  void SetOutDistance(int distance);
  int FullDistance() const;

  const Clock& clock_;
  BoardState state_ = BoardState::kHidden;
  bool on_top_ = false;
  bool topmost_ = false;
  std::int64_t stay_ms_ = 0;
  std::int64_t show_step_ms_ = 0;
  std::int64_t hide_step_ms_ = 0;
  std::int64_t period_ms_ = 0;
  std::int64_t due_ms_ = 0;
  TaskbarSide side_ = TaskbarSide::kBottom;
  int width_ = 0;
  int height_ = 0;
  int start_x_ = 0;
  int start_y_ = 0;
  int current_x_ = 0;
  int current_y_ = 0;
};

}  // namespace kitemail
