/*
 * Works out the character and scan pair of a key from its scan code and the modifiers held, or
 * nothing where the combination has none. interim_bios_step tries the keypad and cursor range
 * first, then the function keys, then the keys with rules of their own, and leaves the rest to
 * typing_key, which finds a key by its position in the rows. Alt goes before Ctrl, and Ctrl before
 * Shift, when they are held together. Nothing is kept between calls.
 */
#include "window/interim_bios_step.h"

#include <cstring>

namespace scrivo::window {

namespace {

using Pair = std::optional<KeyPress>;

Pair pair(std::uint8_t character, std::uint8_t scan) { return KeyPress{character, scan}; }
// Character 0 says that the pair types no character. The second byte is then a code that need not
// be the key's scan code: Alt-F1 gives 0x68, though F1 is 0x3B.
Pair extended_code(std::uint8_t code) { return KeyPress{0x00, code}; }

// The main block of the US layout by scan code, plain and with Shift.
constexpr const char* plain_rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
// Must match plain_rows position by position: typing_key measures only the plain row and uses the
// same index in both.
constexpr const char* shift_rows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
constexpr std::uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2B};

Pair typing_key(std::uint8_t scan, KeyModifiers m) {
    for (int r = 0; r < 4; ++r) {
        const int i = scan - first_scan[r];
        // Scan codes between the rows match none: 0x2A would be index 12 in the third row, which
        // has 12 keys, and -1 in the fourth.
        if (i < 0 || i >= int(std::strlen(plain_rows[r]))) continue;
        const auto plain = static_cast<std::uint8_t>(plain_rows[r][i]);
        const auto shifted = static_cast<std::uint8_t>(shift_rows[r][i]);
        const bool letter = plain >= 'a' && plain <= 'z';
        if (m.alt) {
            if (letter) return extended_code(scan);
            if (r == 0) return extended_code(static_cast<std::uint8_t>(0x78 + i));  // Alt-1 ... Alt-=
            return extended_code(scan);
        }
        if (m.ctrl) {
            // Keeps the low five bits of the letter: 'c' (0x63) gives 0x03, so Ctrl-C is (0x03,
            // 0x2E).
            if (letter) return pair(plain & 0x1F, scan);
            switch (plain) {
                case '2': return extended_code(0x03);  // the NUL character
                case '6': return pair(0x1E, scan);
                case '-': return pair(0x1F, scan);
                case '[': return pair(0x1B, scan);
                case ']': return pair(0x1D, scan);
                case '\\': return pair(0x1C, scan);
                default: return std::nullopt;
            }
        }
        // Caps Lock acts on letters alone, and Shift undoes it there.
        const bool upper = letter ? m.shift != m.caps_lock : m.shift;
        return pair(upper ? shifted : plain, scan);
    }
    return std::nullopt;
}

// Keypad 7 8 9 - 4 5 6 + 1 2 3 0 . by scan code 0x47-0x53.
constexpr char keypad_chars[] = "789-456+1230.";
constexpr std::uint8_t keypad_ctrl[] = {0x77, 0x8D, 0x84, 0x8E, 0x73, 0x8F, 0x74, 0x90, 0x75, 0x91, 0x76, 0x92, 0x93};
// The cursor block's Alt codes, by the same scan codes (none for the grey keys).
constexpr std::uint8_t cursor_alt[] = {0x97, 0x98, 0x99, 0x00, 0x9B, 0x00, 0x9D, 0x00, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};

Pair keypad_key(std::uint8_t scan, bool extended, KeyModifiers m) {
    // The caller has checked that scan is 0x47 to 0x53; any other would index outside the tables.
    const int i = scan - 0x47;
    const auto c = static_cast<std::uint8_t>(keypad_chars[i]);
    const bool grey = c == '-' || c == '+';
    if (m.alt) {
        if (grey) return extended_code(scan);
        // Without the extended flag these are the keypad's digits and period, which give no pair
        // under Alt; KeyTranslator composes a character code from the digits instead.
        return extended ? extended_code(cursor_alt[i]) : std::nullopt;
    }
    if (m.ctrl) return extended_code(keypad_ctrl[i]);
    if (grey) return pair(c, scan);
    if (extended) return extended_code(scan);
    // Shift and Num Lock cancel out: keypad 7 gives '7' under just one of them, and (0x00, 0x47)
    // under both or neither.
    return m.shift != m.num_lock ? pair(c, scan) : extended_code(scan);
}

}  // namespace

std::optional<KeyPress> interim_bios_step(std::uint8_t scan, bool extended, KeyModifiers m) {
    if (scan >= 0x47 && scan <= 0x53) return keypad_key(scan, extended, m);
    if (scan >= 0x3B && scan <= 0x44) {  // F1-F10
        const std::uint8_t base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
        // Alt-F10, for example, is 0x68 + 0x44 - 0x3B = 0x71.
        return extended_code(static_cast<std::uint8_t>(base + scan - 0x3B));
    }
    if (scan == 0x57 || scan == 0x58) {  // F11, F12
        const std::uint8_t base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
        return extended_code(static_cast<std::uint8_t>(base + scan - 0x57));
    }
    switch (scan) {
        case 0x01: return m.alt ? extended_code(0x01) : pair(0x1B, 0x01);                        // Esc
        case 0x0E: return m.alt ? extended_code(0x0E) : pair(m.ctrl ? 0x7F : 0x08, 0x0E);        // Backspace
        case 0x0F: return m.alt ? extended_code(0xA5) : m.ctrl ? extended_code(0x94)             // Tab
                                                      : m.shift ? extended_code(0x0F) : pair(0x09, 0x0F);
        case 0x1C: return m.alt ? extended_code(extended ? 0xA6 : 0x1C) : pair(m.ctrl ? 0x0A : 0x0D, 0x1C);  // Enter
        case 0x39: return m.alt ? std::nullopt : pair(0x20, 0x39);                               // Space
        case 0x37:
            if (extended) return m.ctrl && !m.alt ? extended_code(0x72) : std::nullopt;          // PrtSc
            return m.alt ? extended_code(0x37) : m.ctrl ? extended_code(0x96) : pair('*', 0x37);  // keypad *
        case 0x35:
            if (extended) return m.alt ? extended_code(0xA4) : m.ctrl ? extended_code(0x95) : pair('/', 0xE0);
            break;  // the main block's slash
        case 0x56: return m.alt ? extended_code(0x56) : m.ctrl ? pair(0x1C, 0x56) : pair(m.shift ? '|' : '\\', 0x56);
    }
    return typing_key(scan, m);
}

}  // namespace scrivo::window
