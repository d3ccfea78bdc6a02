// Text in the ANSI code page of the Traditional Chinese system, CP950.
// Texts in the program are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vorla::platform {

// UTF-8 to CP950 bytes; a character CP950 lacks becomes "?".
std::string ToAnsi(std::string_view utf8);
// CP950 bytes to UTF-8; a byte sequence that is not CP950 becomes "?".
std::string FromAnsi(std::string_view ansi);
// The number of bytes the text takes in CP950.
int AnsiLen(std::string_view utf8);

}  // namespace vorla::platform
