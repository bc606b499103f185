// Any header value or body through DecodeToShiftJis and JisToShiftJis: no crash, no read out of
// bounds, the decoded text never over its limit, the conversion never longer than its input.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "junk/shift_jis_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kitemail::DecodeToShiftJis(text).size() > kitemail::kMaxDecodedText) std::abort();
  if (kitemail::JisToShiftJis(text).size() > text.size()) std::abort();
  return 0;
}
