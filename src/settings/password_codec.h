// Scrambling of passwords in the settings file. The stored form hides a password from a casual
// look at the file; anyone with the program can undo it, which is why the file is private to
// its owner.
#pragma once

#include <string>
#include <string_view>

namespace kitemail {

// The stored text of a password: the first 8 bytes DES-enciphered, the rest plain, written as
// lower-case hexadecimal. An empty password is stored as an empty text.
std::string EncodePassword(std::string_view password);

// The password from its stored text. `rev` is the file's format revision and picks the form:
// empty (oldest files): the characters at odd positions; below "1.46": the raw scrambled bytes
// with "&0a0a;" standing for a line feed; otherwise hexadecimal. An empty stored text gives an
// empty password.
std::string DecodePassword(std::string_view stored, std::string_view rev);

}  // namespace kitemail
