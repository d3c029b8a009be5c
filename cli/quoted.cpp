#include "cli/quoted.h"

#include <cstdio>

namespace scrivo::cli {
namespace {

// The length of the printable UTF-8 character at the start of `s`, or 0 for
// a control byte, a C1 control or a byte that starts no character.
std::size_t printable_length(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x20 || b0 == 0x7F) return 0;
    if (b0 < 0x80) return 1;
    const std::size_t length = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > s.size()) return 0;
    char32_t c = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = c << 6 | (b & 0x3F);
    }
    // Overlong forms, surrogates, C1 controls and code points past Unicode are escaped.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    if (c >= 0x80 && c <= 0x9F) return 0;
    return length;
}

}  // namespace

std::string quoted(std::string_view text) {
    if (text.empty()) return "''";
    std::string out;
    bool in_quotes = false;
    const auto quotes = [&](bool open) {
        if (in_quotes != open) out += '\'';
        in_quotes = open;
    };
    while (!text.empty()) {
        if (text[0] == '\'') {
            quotes(false);
            out += "\\'";
            text.remove_prefix(1);
        } else if (const std::size_t n = printable_length(text); n > 0) {
            quotes(true);
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        } else {
            quotes(false);
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "$'\\%03o'", static_cast<unsigned char>(text[0]));
            out += escaped;
            text.remove_prefix(1);
        }
    }
    quotes(false);
    return out;
}

}  // namespace scrivo::cli
