#include "cli/quoted.h"

#include <cstdint>
#include <cstdio>

#include "keyboard/utf8.h"

namespace scrivo::cli {
namespace {

// The length of the printable UTF-8 character at the start of `s`, or 0 for
// a control byte, a C1 control or bytes that are not UTF-8 (read strictly, as
// typed text is: no overlong forms, no surrogates).
std::size_t printable_length(std::string_view s) {
    Utf8Decoder utf8;
    for (std::size_t k = 0; k < s.size(); ++k) {
        switch (utf8.push(static_cast<std::uint8_t>(s[k]))) {
        case Utf8Decoder::Step::need_more: continue;
        case Utf8Decoder::Step::character: {
            const char32_t c = utf8.code_point();
            return c < 0x20 || (c >= 0x7F && c <= 0x9F) ? 0 : k + 1;
        }
        default: return 0;
        }
    }
    return 0;  // cut off at the end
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
