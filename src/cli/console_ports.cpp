#include "cli/console_ports.h"

#include <unistd.h>

namespace kitemail {

int ConsoleRinger::StartRingtone(int account) {
  if (account < 0 || account >= static_cast<int>(settings_.accounts.size())) return -1;
  const AccountSettings& a = settings_.accounts[static_cast<std::size_t>(account)];
  if (a.AudioON != 1) return 0;
  if (::access(a.Audio.c_str(), R_OK) != 0) return -1;
  std::fprintf(out_, "ring %d\n", account);
  return 0;
}

}  // namespace kitemail
