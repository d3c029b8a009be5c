#pragma once
// Which key press a character typed as text stands for, in every back end:
// the terminal's text, and the window's and the page's text that comes from
// no key of the PC keyboard (an input method, a phone's keyboard, a key the
// PC lacks).
#include <optional>

#include "keyboard/key_source.h"
#include "keyboard/pc_keyboard.h"
#include "screen/cp437.h"

namespace scrivo {

// The pictures of the control bytes 0x01-0x1F and of 0x7F (the house) come
// as if typed with Alt on the keypad (scan 0): they stay text and never act
// as the keys their bytes are (the picture of 0x0D is no Enter, the arrow of
// 0x18 no Up).
constexpr bool is_control_picture(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// ASCII comes from the US-layout key that types it; the pictures of control
// bytes with scan 0; the other characters of code page 437 from the key
// beside the left Shift, where national layouts put their own characters.
// Nothing for a character that code page 437 lacks.
// The scan code of the US-layout key that types an ASCII character (0: none).
// Rows rather than pointers: GCC's sanitizers make a pointer compared with
// null no constant expression.
constexpr ScanCode us_key_typing(std::uint8_t c) {
    for (const PcKeyRow& row : pc_keyboard) {
        if (row.group != KeyGroup::letter && row.group != KeyGroup::typing) continue;
        if (row.plain.character == c || row.shift.character == c) return row.scan;
    }
    return 0;
}

constexpr std::optional<KeyPress> text_key_press(char32_t c) {
    const std::optional<std::uint8_t> byte = cp437_from_unicode(c);
    if (!byte) return std::nullopt;
    if (is_control_picture(*byte)) return KeyPress{*byte, 0x00};
    if (*byte >= 0x80) return KeyPress{*byte, NATIONAL_KEY_SCAN};
    return KeyPress{*byte, us_key_typing(*byte)};
}

constexpr bool every_ascii_character_has_a_key() {
    for (std::uint8_t c = 0x20; c < 0x7F; ++c) {
        if (us_key_typing(c) == 0) return false;
    }
    return true;
}
static_assert(every_ascii_character_has_a_key());
static_assert(text_key_press(U'a') == KeyPress{'a', 0x1E});
static_assert(text_key_press(U' ') == KeyPress{' ', 0x39});
static_assert(text_key_press(U'\u25D9') == KeyPress{0x0A, 0x00});  // the picture of 0x0A
static_assert(text_key_press(U'\u00DF') == KeyPress{0xE1, NATIONAL_KEY_SCAN});
static_assert(!text_key_press(U'\u20AC'));  // the euro sign

}  // namespace scrivo
