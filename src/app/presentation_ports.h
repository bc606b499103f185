// What the check cycle asks of a front end: ringtones, the notification board and the tray
// icon. The desktop program implements them with real windows and sound; the headless checker
// prints. Every port is called on the owner's thread only.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "settings/account_settings.h"

namespace kitemail {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Plays the accounts' ringtones. Stop checks, preview and volume fade are the ringer's own
// business; the engine only starts ringtones, silences them all, and hears when one has ended.
class Ringer {
 public:
  virtual ~Ringer() = default;
  // Starts account `account`'s ringtone as `settings` describe it. Returns 0 when it plays or
  // the account's ringtone is off, -1 when its file cannot be opened.
  virtual int StartRingtone(int account, const AccountSettings& settings) = 0;
  // Stops and closes every account's ringtone (a click on the tray icon).
  virtual void StopAll() = 0;

  // Called with the account number whenever an account's ringtone ends by itself (its stop
  // check), so that the engine can release the exclusive owner.
  void set_ended_handler(std::function<void(int account)> handler) {
    ended_handler_ = std::move(handler);
  }

 protected:
  void NotifyEnded(int account) {
    if (ended_handler_) ended_handler_(account);
  }

 private:
  std::function<void(int)> ended_handler_;
};

class Board {
 public:
  enum State { kHidden = 0, kAppearing = 1, kWaiting = 2, kDisappearing = 3 };
  virtual ~Board() = default;
  virtual int GetState() const = 0;
  virtual void ShowBoard(std::string_view text, int on_top, unsigned show_ms, unsigned stay_ms,
                         unsigned hide_ms) = 0;
  virtual void HideBoard() = 0;
};

class Tray {
 public:
  virtual ~Tray() = default;
  // Shows icon `index` (0-3 frames, 4 idle, 5 error) of the selected theme.
  virtual void ShowThemeIcon(int index) = 0;
  virtual ScreenPoint CursorPosition() const = 0;
};

}  // namespace kitemail
