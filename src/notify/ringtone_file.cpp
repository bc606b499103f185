/*
 * Paths shorter than three characters are never MIDI.
 */
#include "notify/ringtone_file.h"

#include "text/cp932.h"

namespace kitemail {

bool IsMidiFile(std::string_view path) {
  return path.size() >= 3 && UpperAscii(path.substr(path.size() - 3)) == "MID";
}

}  // namespace kitemail
