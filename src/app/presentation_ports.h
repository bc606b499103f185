// What the check cycle asks of a front end: ringtones, the notification board and the tray
// icon. The GUI implements them with real windows and sound; the headless checker prints.
#pragma once

#include <string_view>

namespace kitemail {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

class Ringer {
 public:
  virtual ~Ringer() = default;
  // Starts account `account`'s ringtone when its ringtone is on. Returns -1 when the account
  // has no record or its file cannot be opened, else 0 (also when the ringtone is off).
  virtual int StartRingtone(int account) = 0;
  // The periodic steps of a playing ringtone, a preview and a volume fade.
  virtual void RingtoneStopCheck(int /*account*/) {}
  virtual void PreviewStep() {}
  virtual void FadeStep() {}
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
  // Off while a check cycle runs, so that clicks on the icon are ignored meanwhile.
  virtual void SetCallbackEnabled(bool enabled) = 0;
  // Shows icon `index` (0-3 frames, 4 idle, 5 error) of the selected theme.
  virtual void ShowThemeIcon(int index) = 0;
  virtual ScreenPoint CursorPosition() const = 0;
  virtual void SetWaitCursor(bool /*on*/) {}
};

}  // namespace kitemail
