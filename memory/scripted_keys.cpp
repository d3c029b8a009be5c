#include "memory/scripted_keys.h"

#include <cctype>
#include <cstring>

namespace scrivo {

std::optional<KeyPress> ScriptedKeys::peek() {
    if (queue.empty()) return std::nullopt;
    return queue.front();
}

KeyPress ScriptedKeys::take() {
    const KeyPress key = queue.front();
    queue.pop_front();
    return key;
}

void ScriptedKeys::wait_for_key() {
    ++waits;
    if (queue.empty()) throw ScriptExhausted();
}

void ScriptedKeys::type(std::string_view text) {
    for (char c : text) press(pc::key(c));
}

KeyPress pc::key(char c) {
    // Scan codes of the US layout; the program only needs them to be nonzero.
    static constexpr const char* rows[] = {
        "1234567890-=",  // 0x02-0x0D
        "qwertyuiop[]",  // 0x10-0x1B
        "asdfghjkl;'`",  // 0x1E-0x29
        "\\zxcvbnm,./",  // 0x2B-0x35
    };
    static constexpr std::uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2B};
    static constexpr const char* shifted = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
    static constexpr const char* unshifted = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == ' ') return {byte, 0x39};
    char base = c;
    if (const char* p = std::strchr(shifted, c); p != nullptr && c != 0) base = unshifted[p - shifted];
    for (int r = 0; r < 4; ++r) {
        if (const char* p = std::strchr(rows[r], base); p != nullptr && base != 0) {
            return {byte, static_cast<std::uint8_t>(first_scan[r] + (p - rows[r]))};
        }
    }
    return {byte, 0x39};
}

}  // namespace scrivo
