// Output of code page 932 text: as stored, or converted for a terminal that uses another
// encoding (its locale's).
#pragma once

#include <string>
#include <string_view>

namespace kitemail {

// The encoding the terminal's locale names ("UTF-8", "EUC-JP", ...), or "" for code page 932 and
// for output that is not a terminal.
std::string TerminalEncodingFor(int fd);

// `text` (code page 932) in `encoding`; characters it cannot hold become "?".
std::string FromCp932(std::string_view text, const std::string& encoding);

}  // namespace kitemail
