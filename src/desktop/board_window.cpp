#include "desktop/board_window.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace kitemail {

namespace {

// Lines of text keep this far from the skin's right and bottom edges.
constexpr int kTextMarginRightBottom = 10;

ScreenRect ToScreenRect(const QRect& rect) {
  // Right and bottom are exclusive, as the motion counts them.
  return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

}  // namespace

BoardWindow::BoardWindow(const Clock* clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint),
      motion_(clock ? *clock : system_clock_),
      font_(BoardFont()) {
  // The board never takes the focus from what the user is typing into, and shows on no taskbar
  // (a tool window that the window manager does not manage).
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  step_timer_.setSingleShot(true);
  step_timer_.setTimerType(Qt::PreciseTimer);
  connect(&step_timer_, &QTimer::timeout, this, &BoardWindow::Step);
}

BoardWindow::~BoardWindow() = default;

bool BoardWindow::SetSkin(const BoardListItem& item, std::optional<QRgb> see_through) {
  const QString path = item.skin_path.empty()
                           ? QStringLiteral(":/skins/%1.png").arg(QString::fromStdString(item.text))
                           : QFile::decodeName(item.skin_path.c_str());
  QImage picture(path);
  if (picture.isNull()) return false;
  skin_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  scheme_ = item.scheme;
  text_area_ =
      QRect(QPoint(item.text_x, item.text_y), QPoint(skin_.width() - kTextMarginRightBottom - 1,
                                                     skin_.height() - kTextMarginRightBottom - 1));
  if (see_through) {
    // Compared without alpha, so that a picture with an alpha channel is keyed by its colour
    // alone, like a 24-bit one. The mask image has its bits set where the colour is not, which a
    // bitmap takes as the part to keep.
    const QImage opaque = skin_.convertToFormat(QImage::Format_RGB32);
    setMask(QBitmap::fromImage(
        opaque.createMaskFromColor(*see_through | 0xFF000000u, Qt::MaskInColor)));
  } else {
    clearMask();
  }
  update();
  return true;
}

void BoardWindow::SetScreenProvider(std::function<QScreen*()> provider) {
  screen_provider_ = std::move(provider);
}

void BoardWindow::SetClickHandler(std::function<void()> handler) {
  click_handler_ = std::move(handler);
}

int BoardWindow::GetState() const {
  return static_cast<int>(motion_.state());
}

ScreenArea BoardWindow::CurrentScreenArea() const {
  QScreen* screen = screen_provider_ ? screen_provider_() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {ToScreenRect(screen->geometry()), ToScreenRect(screen->availableGeometry())};
}

void BoardWindow::ShowBoard(std::string_view text, int on_top, unsigned show_ms, unsigned stay_ms,
                            unsigned hide_ms) {
  lines_ = ParseBoardText(text, Qt::black);
  if (motion_.state() == BoardState::kHidden) frames_ = 0;
  motion_.Show(CurrentScreenArea(), skin_.width(), skin_.height(), on_top != 0, show_ms, stay_ms,
               hide_ms);
  Place();
  update();
  ScheduleNextStep();
}

void BoardWindow::HideBoard() {
  step_timer_.stop();
  motion_.Hide();
  Place();
}

void BoardWindow::Step() {
  motion_.Advance();
  Place();
  ScheduleNextStep();
}

void BoardWindow::ScheduleNextStep() {
  const auto wait_ms = motion_.MsUntilNextStep();
  if (!wait_ms) {
    step_timer_.stop();
    return;
  }
  step_timer_.start(static_cast<int>(*wait_ms));
}

void BoardWindow::Place() {
  const BoardGeometry g = motion_.geometry();
  // A window cannot be 0 pixels high: the board is simply not shown until it stands out.
  if (g.width <= 0 || g.height <= 0) {
    if (isVisible()) {
      hide();
      ++frames_;
    }
    return;
  }
  const QRect rect(g.x, g.y, g.width, g.height);
  if (geometry() != rect || !isVisible()) {
    setGeometry(rect);
    ++frames_;
  }
  if (!isVisible()) show();
  if (motion_.topmost()) raise();
}

void BoardWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, skin_);
  PaintBoardText(painter, text_area_, lines_, font_);
}

void BoardWindow::enterEvent(QEnterEvent*) {
  if (hovered_) return;
  hovered_ = true;
  update();
}

void BoardWindow::leaveEvent(QEvent*) {
  if (!hovered_) return;
  hovered_ = false;
  update();
}

void BoardWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !click_handler_) return;
  // Posted, as a window message would be, so that the owner may hide or restyle the board from
  // its handler without pulling the window out from under this event.
  QMetaObject::invokeMethod(
      this, [handler = click_handler_] { handler(); }, Qt::QueuedConnection);
}

}  // namespace kitemail
