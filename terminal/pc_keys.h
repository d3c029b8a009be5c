#pragma once
// The PC key presses that terminal keys become: each key the terminal names
// is a physical PC key, given to the one BIOS step of the PC keyboard.
#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/key_source.h"
#include "keyboard/pc_keyboard.h"

namespace scrivo::term {

// A key press the PC keyboard has no pair for: nothing is delivered.
inline constexpr KeyPress NO_PRESS = NO_PAIR;

// The keys a terminal reports by name rather than by the character they type.
// clang-format off
enum class TermKey : std::uint8_t {
    up, down, right, left, home, end, page_up, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    begin,  // keypad 5 with Num Lock off
    tab, enter, backspace, escape, print_screen,
    kp_minus, kp_plus, kp_multiply, kp_divide, kp_enter, kp_equal, kp_decimal, kp_separator,
    kp_0, kp_1, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9,
    count
};
// clang-format on

// The physical PC key behind each terminal key. The terminal has already
// applied Num Lock to the keypad: a keypad digit it reports is the Num Lock
// form, which Shift still turns round as on the PC; the centre key it reports
// as "begin" is the other form whatever Shift.
struct TermKeyRow {
    TermKey key;
    ScanCode scan;
    bool extended;
};

// clang-format off
inline constexpr TermKeyRow term_key_rows[] = {
    {TermKey::up,           0x48, true},   // Up, cursor block
    {TermKey::down,         0x50, true},   // Down
    {TermKey::right,        0x4D, true},   // Right
    {TermKey::left,         0x4B, true},   // Left
    {TermKey::home,         0x47, true},   // Home
    {TermKey::end,          0x4F, true},   // End
    {TermKey::page_up,      0x49, true},   // PgUp
    {TermKey::page_down,    0x51, true},   // PgDn
    {TermKey::insert,       0x52, true},   // Ins
    {TermKey::del,          0x53, true},   // Del
    {TermKey::f1,           0x3B, false},  // F1
    {TermKey::f2,           0x3C, false},  // F2
    {TermKey::f3,           0x3D, false},  // F3
    {TermKey::f4,           0x3E, false},  // F4
    {TermKey::f5,           0x3F, false},  // F5
    {TermKey::f6,           0x40, false},  // F6
    {TermKey::f7,           0x41, false},  // F7
    {TermKey::f8,           0x42, false},  // F8
    {TermKey::f9,           0x43, false},  // F9
    {TermKey::f10,          0x44, false},  // F10
    {TermKey::f11,          0x57, false},  // F11
    {TermKey::f12,          0x58, false},  // F12
    {TermKey::begin,        0x4C, false},  // keypad 5, Num Lock off
    {TermKey::tab,          0x0F, false},  // Tab
    {TermKey::enter,        0x1C, false},  // Enter
    {TermKey::backspace,    0x0E, false},  // Backspace
    {TermKey::escape,       0x01, false},  // Esc
    {TermKey::print_screen, 0x37, true},   // PrtSc
    {TermKey::kp_minus,     0x4A, false},  // grey minus
    {TermKey::kp_plus,      0x4E, false},  // grey plus
    {TermKey::kp_multiply,  0x37, false},  // keypad *
    {TermKey::kp_divide,    0x35, true},   // keypad /
    {TermKey::kp_enter,     0x1C, true},   // keypad Enter
    {TermKey::kp_equal,     0x0D, false},  // keypad = (not on the PC): the main = key, without Shift
    {TermKey::kp_decimal,   0x53, false},  // keypad .
    {TermKey::kp_separator, 0x53, false},  // keypad , of national layouts: the keypad . key typing ','
    {TermKey::kp_0,         0x52, false},  // keypad 0
    {TermKey::kp_1,         0x4F, false},  // keypad 1
    {TermKey::kp_2,         0x50, false},  // keypad 2
    {TermKey::kp_3,         0x51, false},  // keypad 3
    {TermKey::kp_4,         0x4B, false},  // keypad 4
    {TermKey::kp_5,         0x4C, false},  // keypad 5
    {TermKey::kp_6,         0x4D, false},  // keypad 6
    {TermKey::kp_7,         0x47, false},  // keypad 7
    {TermKey::kp_8,         0x48, false},  // keypad 8
    {TermKey::kp_9,         0x49, false},  // keypad 9
};
// clang-format on
static_assert(std::size(term_key_rows) == static_cast<std::size_t>(TermKey::count));
constexpr bool rows_in_key_order() {
    for (std::size_t i = 0; i < std::size(term_key_rows); ++i) {
        if (term_key_rows[i].key != static_cast<TermKey>(i)) return false;
        if (pc_key_row_number(term_key_rows[i].scan, term_key_rows[i].extended) == 0) return false;
    }
    return true;
}
static_assert(rows_in_key_order(), "term_key_rows is indexed by TermKey and names PC keys");

constexpr bool is_keypad_digit(TermKey key) { return key >= TermKey::kp_0 && key <= TermKey::kp_9; }

// The PC pair of a terminal key with the modifiers the terminal reported
// (NO_PRESS: the PC has none).
constexpr KeyPress term_key_press(TermKey key, bool shift, bool ctrl, bool alt) {
    const TermKeyRow& row = term_key_rows[static_cast<std::size_t>(key)];
    PcModifiers mods{.shift = shift, .ctrl = ctrl, .alt = alt, .caps_lock = false, .num_lock = true};
    if (key == TermKey::begin) mods.num_lock = shift;  // Shift cannot turn it into a digit
    if (key == TermKey::kp_equal) mods.shift = false;
    // A terminal reports Ctrl with a keypad digit only where Num Lock made it
    // a digit; there the program has always read no key.
    if (is_keypad_digit(key) && ctrl && !alt) return NO_PRESS;
    KeyPress press = bios_key_press(row.scan, row.extended, mods).value_or(NO_PRESS);
    if (key == TermKey::kp_separator && press.character == '.') press.character = ',';
    return press;
}

}  // namespace scrivo::term
