// The junk tests' message corpus (tests/junk/corpus/*.eml, CR LF line ends).
#pragma once

#include <string>

namespace kitemail::test {

// The message file `name` as stored.
std::string CorpusMessage(const std::string& name);

// `message` as the POP3 client captures a TOP reply of it with `body_lines` body lines: CR LF
// becomes CR.
std::string CapturedTop(const std::string& message, int body_lines = 30);

}  // namespace kitemail::test
