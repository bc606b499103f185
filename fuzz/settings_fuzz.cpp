// Any bytes as a settings file: no crash, no read out of bounds, and what the program writes
// back reads in as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kitemail::Settings settings = kitemail::ParseSettings(bytes);
  if (settings.accounts.size() > kitemail::kMaxAccounts) std::abort();
  if (settings.options.Interval < 1 || settings.options.Interval > 1440) std::abort();

  const std::string written = kitemail::FormatSettings(settings);
  if (kitemail::FormatSettings(kitemail::ParseSettings(written)) != written) std::abort();
  return 0;
}
