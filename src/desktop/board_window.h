// The notification board: a frameless popup in the shape of its skin picture that grows out of
// the taskbar's edge, shows a few coloured lines, and sinks back. BoardMotion decides where it
// stands at each step; this window only places, draws and forwards the click.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/presentation_ports.h"
#include "desktop/board_text_painter.h"
#include "notify/board_list.h"
#include "notify/board_motion.h"
#include "platform/clock.h"

class QScreen;

namespace kitemail {

class BoardWindow : public QWidget, public Board {
  Q_OBJECT
 public:
  // Pixels of this colour in a skin are see-through and click-through.
  static constexpr QRgb kSeeThrough = 0xFFFF00FF;

  // `clock` drives the motion; nullptr takes the system clock.
  explicit BoardWindow(const Clock* clock = nullptr);
  ~BoardWindow() override;

  // Takes the skin of a board list item: a built-in board by its name (":/skins/<name>.png"),
  // any other from `skin_path` (BMP or PNG). The lines go in (text_x, text_y) to (width - 10,
  // height - 10). Pixels of `see_through` are cut out of the window's shape; nullopt keeps it
  // rectangular. A picture that cannot be loaded leaves the previous skin, and returns false.
  bool SetSkin(const BoardListItem& item, std::optional<QRgb> see_through = kSeeThrough);
  // The screen whose work area the board comes out of (the one that holds the tray icon); when
  // it is unset or answers nullptr, the primary screen.
  void SetScreenProvider(std::function<QScreen*()> provider);
  // Called, on a later turn of the event loop, when the board is clicked. The click does not
  // hide the board.
  void SetClickHandler(std::function<void()> handler);

  int GetState() const override;
  void ShowBoard(std::string_view text, int on_top, unsigned show_ms, unsigned stay_ms,
                 unsigned hide_ms) override;
  void HideBoard() override;

  const QImage& skin() const { return skin_; }
  QRect text_area() const { return text_area_; }
  char scheme() const { return scheme_; }
  bool hovered() const { return hovered_; }
  // Where the motion stands now (0 x 0 when hidden).
  BoardGeometry board_geometry() const { return motion_.geometry(); }
  // Number of times the window was moved or resized by the motion since the last ShowBoard from
  // hidden (for measuring the animation's pace).
  int frames() const { return frames_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ScreenArea CurrentScreenArea() const;
  void Step();
  void Place();
  void ScheduleNextStep();

  SystemClock system_clock_;
  BoardMotion motion_;
  QTimer step_timer_;
  std::function<QScreen*()> screen_provider_;
  std::function<void()> click_handler_;
  QImage skin_;
  QRect text_area_;
  char scheme_ = ' ';
  QFont font_;
  std::vector<BoardLine> lines_;
  bool hovered_ = false;
  int frames_ = 0;
};

}  // namespace kitemail
