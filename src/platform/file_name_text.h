// File names shown as list labels. The program's text is code page 932, while file names on this
// system are UTF-8 bytes; a label made from a file name is converted so that it reads the same.
#pragma once

#include <string>
#include <string_view>

namespace kitemail {

// `name` (a file name as the file system gives it, UTF-8) as code page 932 text; a character
// that code page 932 cannot hold, or a byte that is not UTF-8, becomes "?".
std::string FileNameToCp932(std::string_view name);

}  // namespace kitemail
