// The check cycle's ports for a program without a desktop: no sound, no tray, no board. Where the
// desktop program would start a ringtone, a line "ring N" is written instead.
#pragma once

#include <cstdio>

#include "app/presentation_ports.h"
#include "settings/account_settings.h"

namespace kitemail {

class ConsoleRinger : public Ringer {
 public:
  ConsoleRinger(const Settings& settings, std::FILE* out) : settings_(settings), out_(out) {}
  // As the desktop program: nothing for an account whose ringtone is off (0), -1 for a missing
  // account or a ringtone file that cannot be opened.
  int StartRingtone(int account) override;

 private:
  const Settings& settings_;
  std::FILE* out_;
};

class NoTray : public Tray {
 public:
  void SetCallbackEnabled(bool) override {}
  void ShowThemeIcon(int) override {}
  ScreenPoint CursorPosition() const override { return {}; }
};

}  // namespace kitemail
