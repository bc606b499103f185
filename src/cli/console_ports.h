// The check cycle's ports for a program without a desktop: no sound, no tray, no board. Where the
// desktop program would start a ringtone, a line "ring N" is written instead.
#pragma once

#include <cstdio>
#include <vector>

#include "app/presentation_ports.h"

namespace kitemail {

// A ringtone that is written, not heard, ends as soon as it starts. The end is reported when the
// cycle is over (EndRingtones), so that an exclusive ringtone is released for the next cycle as
// the desktop program's would be once it has played.
class ConsoleRinger : public Ringer {
 public:
  explicit ConsoleRinger(std::FILE* out) : out_(out) {}
  // 0 and nothing written for an account whose ringtone is off; -1 when its ringtone file cannot
  // be opened.
  int StartRingtone(int account, const AccountSettings& settings) override;
  void StopAll() override { EndRingtones(); }
  // Reports the end of every ringtone started so far.
  void EndRingtones();

 private:
  std::FILE* out_;
  std::vector<int> playing_;
};

class NoTray : public Tray {
 public:
  void ShowThemeIcon(int) override {}
  ScreenPoint CursorPosition() const override { return {}; }
};

}  // namespace kitemail
