// Conversion of Japanese text in other character sets to code page 932.
#pragma once

#include <string>
#include <string_view>

namespace kitemail {

enum class WordCharset { kRaw, kUtf8, kEucJp };

// How an encoded word's character set is treated: UTF-8 and EUC-JP are converted; Shift_JIS and
// CP932 are already code page 932; ISO-2022-JP is converted later, with the rest of the text;
// anything else is left as it is.
WordCharset ClassifyCharset(std::string_view name);

// `text` in `charset` as code page 932. A character that code page 932 cannot hold, or a byte
// that is not valid in `charset`, becomes "?".
std::string ToCp932(std::string_view text, WordCharset charset);

}  // namespace kitemail
