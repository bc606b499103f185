// Turning a header value or a message body into code page 932 (Shift_JIS) text for the junk
// rules: encoded words decoded, ISO-2022-JP runs converted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kitemail {

// Decoded text is cut to this many bytes.
constexpr std::size_t kMaxDecodedText = 4095;

// Converts ISO-2022-JP text to Shift_JIS. Escape sequences are read by their letters: ESC $ B and
// ESC $ @ open a double-byte (JIS X 0208) run, ESC ( B and ESC ( J return to single bytes, ESC ( I
// selects half-width katakana; other three-byte escapes are dropped. A double-byte run that is
// never closed is converted up to the end of its line. Text without ESC comes back unchanged.
std::string JisToShiftJis(std::string_view text);

// Encoded words decoded (at most kMaxDecodedText bytes, cut at a zero byte), then ISO-2022-JP
// converted.
std::string DecodeToShiftJis(std::string_view text);

}  // namespace kitemail
