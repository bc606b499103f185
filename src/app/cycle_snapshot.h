// What one check cycle reads, copied by value on the owner's thread when the cycle begins. The
// checks read only this copy, so the settings window may change the live settings meanwhile:
// the change takes effect at the next cycle.
#pragma once

#include "settings/account_settings.h"
#include "settings/word_lists.h"

namespace kitemail {

struct CycleSnapshot {
  Settings settings;
  WordLists lists;
};

}  // namespace kitemail
