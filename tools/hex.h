#pragma once
// Numbers and bytes in hexadecimal, for people to read: in messages, in
// generated sources, on the key viewer's screen and in test traces.
#include <cstddef>
#include <string>
#include <string_view>

namespace scrivo {

// "0x" and at least `digits` upper-case digits: hex(0x1A, 2) is "0x1A",
// hex(0x198, 4) is "0x0198".
inline std::string hex(std::size_t value, std::size_t digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), DIGITS[value % 16]);
        value /= 16;
    } while (value != 0 || text.size() < digits);
    return "0x" + text;
}

// Each byte as two lower-case digits and a blank: "1b 5b 41 ".
inline std::string hex_bytes(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : bytes) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
        text += ' ';
    }
    return text;
}

}  // namespace scrivo
