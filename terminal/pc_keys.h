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
    PcKey pc;
};

// clang-format off
inline constexpr TermKeyRow term_key_rows[] = {
    {TermKey::up,            pc_key::up},
    {TermKey::down,          pc_key::down},
    {TermKey::right,         pc_key::right},
    {TermKey::left,          pc_key::left},
    {TermKey::home,          pc_key::home},
    {TermKey::end,           pc_key::end},
    {TermKey::page_up,       pc_key::page_up},
    {TermKey::page_down,     pc_key::page_down},
    {TermKey::insert,        pc_key::insert},
    {TermKey::del,           pc_key::del},
    {TermKey::f1,            pc_key::f1},
    {TermKey::f2,            pc_key::f2},
    {TermKey::f3,            pc_key::f3},
    {TermKey::f4,            pc_key::f4},
    {TermKey::f5,            pc_key::f5},
    {TermKey::f6,            pc_key::f6},
    {TermKey::f7,            pc_key::f7},
    {TermKey::f8,            pc_key::f8},
    {TermKey::f9,            pc_key::f9},
    {TermKey::f10,           pc_key::f10},
    {TermKey::f11,           pc_key::f11},
    {TermKey::f12,           pc_key::f12},
    {TermKey::begin,         pc_key::keypad_5},         // keypad 5 with Num Lock off
    {TermKey::tab,           pc_key::tab},
    {TermKey::enter,         pc_key::enter},
    {TermKey::backspace,     pc_key::backspace},
    {TermKey::escape,        pc_key::esc},
    {TermKey::print_screen,  pc_key::print_screen},
    {TermKey::kp_minus,      pc_key::grey_minus},
    {TermKey::kp_plus,       pc_key::grey_plus},
    {TermKey::kp_multiply,   pc_key::keypad_multiply},
    {TermKey::kp_divide,     pc_key::keypad_divide},
    {TermKey::kp_enter,      pc_key::keypad_enter},
    {TermKey::kp_equal,      pc_key::equals},           // keypad = (not on the PC): the main = key, without Shift
    {TermKey::kp_decimal,    pc_key::keypad_period},
    {TermKey::kp_separator,  pc_key::keypad_period},    // keypad , of national layouts: the keypad . key typing ','
    {TermKey::kp_0,          pc_key::keypad_0},
    {TermKey::kp_1,          pc_key::keypad_1},
    {TermKey::kp_2,          pc_key::keypad_2},
    {TermKey::kp_3,          pc_key::keypad_3},
    {TermKey::kp_4,          pc_key::keypad_4},
    {TermKey::kp_5,          pc_key::keypad_5},
    {TermKey::kp_6,          pc_key::keypad_6},
    {TermKey::kp_7,          pc_key::keypad_7},
    {TermKey::kp_8,          pc_key::keypad_8},
    {TermKey::kp_9,          pc_key::keypad_9},
};
// clang-format on
static_assert(std::size(term_key_rows) == static_cast<std::size_t>(TermKey::count));
constexpr bool rows_in_key_order() {
    for (std::size_t i = 0; i < std::size(term_key_rows); ++i) {
        if (term_key_rows[i].key != static_cast<TermKey>(i)) return false;
        if (pc_key_row_number(term_key_rows[i].pc.scan, term_key_rows[i].pc.extended) == 0) return false;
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
    KeyPress press = bios_key_press(row.pc, mods).value_or(NO_PRESS);
    if (key == TermKey::kp_separator && press.character == '.') press.character = ',';
    return press;
}

}  // namespace scrivo::term
