#pragma once
// Text from outside (an argument, a display's name) as a message shows it:
// quoted as a shell would read it back, every control byte and every byte
// that is not UTF-8 escaped, so that a message never sends a terminal an
// escape sequence it did not mean to.
#include <string>
#include <string_view>

namespace scrivo::cli {

// 'text' when it is printable UTF-8 without a quote; otherwise pieces a
// shell joins into the same bytes: a quote as \', other bytes as $'\NNN'
// (octal), as in 'a'$'\033''[2J'.
std::string quoted(std::string_view text);

}  // namespace scrivo::cli
