// The tray icon's popup menu as data: labels, separators, order, check marks and the command of
// each item. The desktop front end builds its menu from this and hands the chosen command back.
#pragma once

#include <string>
#include <vector>

#include "settings/account_settings.h"

namespace kitemail {

// The menu commands, with stable identifiers: the tests and the Qt menu refer to them.
enum class TrayCommand : int {
  kSeparator = 0,
  kOpenSettings = 1124,
  kExit = 1127,
  kRunMailProgram = 1128,
  kToggleStartup = 1130,
  kToggleNoDuplic = 1131,
  kToggleDelJunkMsg = 1132,
  kToggleDelKeywordMsg = 1133,
  kToggleDelWhoisUse = 1134,
  kToggleDelWhoisTest = 1135,
};

struct TrayMenuItem {
  TrayCommand command = TrayCommand::kSeparator;
  std::string label;  // code page 932; empty for a separator
  bool checkable = false;
  bool checked = false;
  bool separator() const { return command == TrayCommand::kSeparator; }
  friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

// The menu in its order, checked from the options as they are in memory and from whether the
// start-up entry exists.
std::vector<TrayMenuItem> BuildTrayMenu(const GlobalOptions& options, bool startup_entry_exists);

// Switches the option of a toggle command (0 becomes 1, anything else 0) and returns true; the
// caller then saves the settings file. Returns false and changes nothing for other commands.
bool ApplyOptionToggle(TrayCommand command, GlobalOptions& options);

}  // namespace kitemail
