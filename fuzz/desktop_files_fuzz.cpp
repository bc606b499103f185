// Any bytes as the files the desktop program reads from the user's system: a ".desktop" entry of
// an installed mail program, the autostart entry, and a skin file's name. No crash, and the
// autostart entry reads back the program path it was written with.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "notify/board_list.h"
#include "platform/autostart_entry.h"
#include "settings/mail_programs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto program = kitemail::ParseMailDesktopEntry(bytes)) {
    if (program->command.find('\n') != std::string::npos) std::abort();
  }
  (void)kitemail::ExecTarget(bytes);
  (void)kitemail::RemoveFieldCodes(bytes);

  // Paths hold no NUL; an absolute one must survive the entry's quoting and escaping.
  if (bytes.find('\0') == std::string_view::npos) {
    const std::string path = "/" + std::string(bytes);
    const auto target = kitemail::ExecTarget(kitemail::AutostartEntryText(path));
    if (!target || *target != path) std::abort();
    if (const auto item = kitemail::SkinBoardItem(path)) {
      if (item->skin_path.empty()) std::abort();
    }
  }
  return 0;
}
