// The tray icon: shows the selected theme's icons for the engine, builds its popup menu from the
// core's tray menu model, and forwards the mouse and the chosen commands. What they do is the
// program's business (DesktopApp) and the engine's.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <vector>

#include "app/presentation_ports.h"
#include "app/tray_menu_model.h"
#include "desktop/icon_themes.h"

namespace kitemail {

class TrayIcon : public QObject, public Tray {
  Q_OBJECT
 public:
  struct Handlers {
    // The menu as it must look now (check marks from the options and the start-up entry).
    std::function<std::vector<TrayMenuItem>()> menu;
    std::function<void(TrayCommand)> command;
    std::function<void()> click;
    std::function<void()> double_click;
    std::function<void(ScreenPoint)> mouse_move;
  };

  // `themes` must outlive the icon; `selected_theme` gives the `Icon` option.
  TrayIcon(const IconThemes& themes, std::function<int()> selected_theme, Handlers handlers,
           QObject* parent = nullptr);
  ~TrayIcon() override;

  void ShowThemeIcon(int index) override;
  ScreenPoint CursorPosition() const override;

  void Show();
  // Takes the icon out of the tray (quitting).
  void Remove();
  bool visible() const { return icon_.isVisible(); }
  // Where the icon stands on the screen; invalid when the tray does not tell.
  QRect geometry() const { return icon_.geometry(); }
  const QIcon& shown_icon() const { return shown_; }

  QMenu* menu() { return &menu_; }
  // Sets the check marks from the model; the menu does this itself each time it opens.
  void RefreshMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void OnActivated(QSystemTrayIcon::ActivationReason reason);

  const IconThemes& themes_;
  std::function<int()> selected_theme_;
  Handlers handlers_;
  QSystemTrayIcon icon_;
  QMenu menu_;
  QIcon shown_;
};

}  // namespace kitemail
