/*
 * Wraps a QSystemTrayIcon and its context menu for the engine's Tray port. The menu is built once
 * from the core tray menu model with default options, and each action carries its TrayCommand as
 * data; before each opening, RefreshMenu updates only the check marks from the menu handler.
 * Clicks, double clicks and cursor movement over the XEmbed tray widget go to the handlers, and an
 * unset handler makes its event do nothing.
 */
#include "desktop/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include "app/tray_animation.h"
#include "desktop/qt_text.h"

namespace kitemail {

namespace {

// The widget Qt puts into an XEmbed tray. Qt reports no mouse movement over the icon, so the
// hover rule watches this widget's events.
constexpr char kXEmbedTrayWidget[] = "QSystemTrayIconSys";

}  // namespace

TrayIcon::TrayIcon(const IconThemes& themes, std::function<int()> selected_theme, Handlers handlers,
                   QObject* parent)
    : QObject(parent),
      themes_(themes),
      selected_theme_(std::move(selected_theme)),
      handlers_(std::move(handlers)) {
  BuildMenu();
  icon_.setContextMenu(&menu_);
  connect(&menu_, &QMenu::aboutToShow, this, &TrayIcon::RefreshMenu);
  connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
  // An application-wide filter, so that eventFilter also sees the events of Qt's own tray widget;
  // the destructor removes it again.
  qApp->installEventFilter(this);
}

TrayIcon::~TrayIcon() {
  qApp->removeEventFilter(this);
  // menu_ is destroyed before icon_, so the icon is detached from it first.
  icon_.setContextMenu(nullptr);
}

// Labels, order and separators are fixed; only the check marks change (RefreshMenu).
void TrayIcon::BuildMenu() {
  for (const TrayMenuItem& item : BuildTrayMenu(GlobalOptions{}, false)) {
    if (item.separator()) {
      menu_.addSeparator();
      continue;
    }
    QAction* action = menu_.addAction(FromCp932(item.label));
    // RefreshMenu matches actions to model items by this integer, not by position.
    action->setData(static_cast<int>(item.command));
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
    const TrayCommand command = item.command;
    connect(action, &QAction::triggered, this, [this, command] {
      if (handlers_.command) handlers_.command(command);
    });
  }
}

void TrayIcon::RefreshMenu() {
  if (!handlers_.menu) return;
  const std::vector<TrayMenuItem> items = handlers_.menu();
  for (QAction* action : menu_.actions()) {
    if (action->isSeparator()) continue;
    for (const TrayMenuItem& item : items) {
      // Matching is by command, so an action whose command is missing from the handler's list
      // keeps its old check mark.
      if (static_cast<int>(item.command) == action->data().toInt()) {
        action->setChecked(item.checked);
      }
    }
  }
}

void TrayIcon::ShowThemeIcon(int index) {
  shown_ = themes_.Icon(selected_theme_(), index);
  icon_.setIcon(shown_);
}

ScreenPoint TrayIcon::CursorPosition() const {
  const QPoint pos = QCursor::pos();
  return {pos.x(), pos.y()};
}

void TrayIcon::Show() {
  // The idle icon is set only when nothing has been shown yet, so an icon set earlier is kept.
  if (icon_.icon().isNull()) ShowThemeIcon(kIdleIcon);
  icon_.show();
}

void TrayIcon::Remove() {
  menu_.close();
  icon_.hide();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger && handlers_.click) {
    handlers_.click();
  } else if (reason == QSystemTrayIcon::DoubleClick && handlers_.double_click) {
    handlers_.double_click();
  }
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Enter || type == QEvent::MouseMove) && watched->isWidgetType() &&
      watched->inherits(kXEmbedTrayWidget)) {
    // Movement inside the icon arrives only with tracking on.
    static_cast<QWidget*>(watched)->setMouseTracking(true);
    if (handlers_.mouse_move) handlers_.mouse_move(CursorPosition());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kitemail
