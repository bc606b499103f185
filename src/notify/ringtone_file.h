#pragma once

#include <string_view>

namespace kitemail {

// A MIDI ringtone can play only once at a time: its path ends in "MID" in any letter case.
bool IsMidiFile(std::string_view path);

}  // namespace kitemail
