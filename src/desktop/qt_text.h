// Text between the core's code page 932 byte strings and the QStrings that widgets show.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kitemail {

// Code page 932 bytes as a QString; a byte sequence that is no character becomes "?".
QString FromCp932(std::string_view text);

// A QString as code page 932 bytes; a character that code page 932 cannot hold becomes "?".
std::string ToCp932(const QString& text);

}  // namespace kitemail
