// Conversion between character sets by the C library, with a stand-in for what cannot be
// converted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kitemail {

// `text` from charset `from` to charset `to` (iconv names). A character that `to` cannot hold,
// or bytes that are not valid in `from`, become one "?": `character_length` tells how many bytes
// the bad character at the given position takes. Unknown charsets leave the text as it is.
std::string ConvertCharset(std::string_view text, const char* from, const char* to,
                           const std::function<std::size_t(std::string_view)>& character_length);

}  // namespace kitemail
