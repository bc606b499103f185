/*
 * Writes "ring N" in place of playing a sound, and remembers each rung account until EndRingtones
 * reports it as ended.
 */
#include "cli/console_ports.h"

#include <unistd.h>

namespace kitemail {

int ConsoleRinger::StartRingtone(int account, const AccountSettings& a) {
  if (a.AudioON != 1) return 0;
  if (::access(a.Audio.c_str(), R_OK) != 0) return -1;
  std::fprintf(out_, "ring %d\n", account);
  playing_.push_back(account);
  return 0;
}

void ConsoleRinger::EndRingtones() {
  std::vector<int> ended;
  // The list is emptied before the loop, so a ringtone started during NotifyEnded waits for the
  // next report.
  ended.swap(playing_);
  for (const int account : ended) NotifyEnded(account);
}

}  // namespace kitemail
