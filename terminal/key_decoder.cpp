#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "keyboard/typed_text.h"

namespace scrivo::term {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::size_t MAX_SEQUENCE = 64;  // longer sequences are consumed but not kept

}  // namespace

// The parameters of a CSI or SS3 sequence: up to four fields separated by
// ';', each with up to three sub-fields separated by ':'. Missing ones are -1.
struct SequenceParameters {
    std::array<std::array<int, 3>, 4> values;
    int get(int field, int sub = 0, int fallback = -1) const {
        const int v = values[field][sub];
        return v < 0 ? fallback : v;
    }
};

namespace {

using Parameters = SequenceParameters;

bool is_release(const Parameters& p) { return p.get(1, 1, 1) == 3; }  // modifiers:event, 3 = released

Parameters parse_parameters(const std::string& text) {
    Parameters p;
    for (auto& field : p.values) field.fill(-1);
    int field = 0;
    int sub = 0;
    for (char c : text) {
        if (c == ';') {
            if (++field >= 4) break;
            sub = 0;
        } else if (c == ':') {
            if (++sub >= 3) sub = 2;
        } else if (c >= '0' && c <= '9') {
            int& v = p.values[field][sub];
            v = v < 0 ? c - '0' : (v < 10'000'000 ? v * 10 + (c - '0') : v);
        }
    }
    return p;
}

// ---- Byte classes of the escape sequence grammar ---------------------------

// clang-format off
constexpr bool is_control(std::uint8_t b) { return b < 0x20 || b == 0x7F; }
constexpr bool is_ascii_text(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }
constexpr bool is_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }     // digits ; : < = > ?
constexpr bool is_private_marker(std::uint8_t b) { return b >= 0x3C && b <= 0x3F; }  // < = > ? before the parameters
constexpr bool is_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }  // space ! " # $ % ...
constexpr bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
// clang-format on

// ---- The sequences terminals send, one row per form ------------------------

// The terminal families a row holds for.
using Families = unsigned;
constexpr Families family_bit(TerminalFamily f) { return 1u << static_cast<unsigned>(f); }
constexpr Families XTERM = family_bit(TerminalFamily::xterm);
constexpr Families RXVT = family_bit(TerminalFamily::rxvt);
constexpr Families LINUX = family_bit(TerminalFamily::linux_console);
constexpr Families ALL = XTERM | RXVT | LINUX;

// What a sequence that ends in a row's final byte stands for.
enum class Meaning : std::uint8_t {
    key,             // the row's key
    numbered_key,    // the key the first parameter numbers (numbered_keys below)
    key_report,      // a key event of the kitty protocol, or xterm's modifyOtherKeys form
    num_lock_key,    // the Num Lock key itself
    keypad_space,    // the keypad's space bar
    report,          // a report or a reply the program did not ask for: consumed, no key
    linux_function,  // ESC [ [: one of the Linux console's F1-F5 follows
    x10_mouse,       // ESC [ M: three raw bytes of button and position follow
};

// Modifiers a form stands for by itself, on top of any modifier parameter.
using Implied = unsigned;
constexpr Implied NONE = 0;
constexpr Implied SHIFT = 1;
constexpr Implied CTRL = 2;
constexpr Implied NUM_LOCK_OFF = 4;  // the terminal sends this form only with Num Lock off

constexpr Introducer CSI = Introducer::csi;
constexpr Introducer SS3 = Introducer::ss3;

// Which first parameters a row takes.
constexpr int ANY = -1;   // any, or none
constexpr int BARE = -2;  // no parameter bytes at all

struct SequenceRow {
    Introducer introducer;
    char final_byte;
    int first;  // a number, ANY or BARE
    Families families;
    Meaning meaning;
    TermKey key;
    Implied implied;
};

using M = Meaning;
using K = TermKey;

// The first row that fits a sequence wins; rows of one final byte for
// different families must not overlap (checked below).
// clang-format off
constexpr SequenceRow sequence_rows[] = {
    // CSI, the xterm forms, optionally with 1 ; modifier
    {CSI, 'A', ANY,  ALL,   M::key,            K::up,           NONE},          // Up
    {CSI, 'B', ANY,  ALL,   M::key,            K::down,         NONE},          // Down
    {CSI, 'C', ANY,  ALL,   M::key,            K::right,        NONE},          // Right
    {CSI, 'D', ANY,  ALL,   M::key,            K::left,         NONE},          // Left
    {CSI, 'E', ANY,  ALL,   M::key,            K::begin,        NONE},          // keypad 5, Num Lock off
    {CSI, 'F', ANY,  ALL,   M::key,            K::end,          NONE},          // End
    {CSI, 'G', ANY,  ALL,   M::key,            K::begin,        NONE},          // keypad 5, Num Lock off (Linux console)
    {CSI, 'H', ANY,  ALL,   M::key,            K::home,         NONE},          // Home
    {CSI, 'P', ANY,  ALL,   M::key,            K::f1,           NONE},          // F1 (1;m, or bare under the kitty protocol)
    {CSI, 'Q', ANY,  ALL,   M::key,            K::f2,           NONE},          // F2
    {CSI, 'R', ANY,  ALL,   M::key,            K::f3,           NONE},          // F3 with a modifier
    {CSI, 'S', ANY,  ALL,   M::key,            K::f4,           NONE},          // F4
    {CSI, 'Z', ANY,  ALL,   M::key,            K::tab,          SHIFT},         // Shift-Tab
    {CSI, 'a', ANY,  ALL,   M::key,            K::up,           SHIFT},         // Shift-Up (rxvt-unicode)
    {CSI, 'b', ANY,  ALL,   M::key,            K::down,         SHIFT},         // Shift-Down (rxvt-unicode)
    {CSI, 'c', ANY,  ALL,   M::key,            K::right,        SHIFT},         // Shift-Right (rxvt-unicode)
    {CSI, 'd', ANY,  ALL,   M::key,            K::left,         SHIFT},         // Shift-Left (rxvt-unicode)
    // CSI number and a suffix
    {CSI, '~', 27,   ALL,   M::key_report,     K::count,        NONE},          // CSI 27 ; m ; code ~ (modifyOtherKeys)
    {CSI, '~', 200,  ALL,   M::report,         K::count,        NONE},          // bracketed paste start
    {CSI, '~', 201,  ALL,   M::report,         K::count,        NONE},          // bracketed paste end
    {CSI, '~', ANY,  ALL,   M::numbered_key,   K::count,        NONE},          // CSI n ~, CSI n ; m ~
    {CSI, '$', ANY,  RXVT,  M::numbered_key,   K::count,        SHIFT},         // rxvt-unicode Shift (elsewhere $ is an intermediate)
    {CSI, '^', ANY,  ALL,   M::numbered_key,   K::count,        CTRL},          // rxvt-unicode Ctrl
    {CSI, '@', ANY,  ALL,   M::numbered_key,   K::count,        SHIFT | CTRL},  // rxvt-unicode Ctrl-Shift
    {CSI, 'u', ANY,  ALL,   M::key_report,     K::count,        NONE},          // kitty protocol key event
    // CSI forms that open a sequence of their own
    {CSI, '[', BARE, ALL,   M::linux_function, K::count,        NONE},          // ESC [ [ A-E: Linux console F1-F5
    {CSI, 'M', BARE, ALL,   M::x10_mouse,      K::count,        NONE},          // X10 mouse report
    // CSI reports
    {CSI, 'I', ANY,  ALL,   M::report,         K::count,        NONE},          // focus in
    {CSI, 'O', ANY,  ALL,   M::report,         K::count,        NONE},          // focus out
    {CSI, 'M', ANY,  ALL,   M::report,         K::count,        NONE},          // rxvt-unicode mouse report
    {CSI, 'm', ANY,  ALL,   M::report,         K::count,        NONE},          // mouse release
    {CSI, 't', ANY,  ALL,   M::report,         K::count,        NONE},          // window report

    // SS3: cursor keys in application mode, F1-F4, the keypad in application mode
    {SS3, 'A', ANY,  ALL,   M::key,            K::up,           NONE},          // Up
    {SS3, 'B', ANY,  ALL,   M::key,            K::down,         NONE},          // Down
    {SS3, 'C', ANY,  ALL,   M::key,            K::right,        NONE},          // Right
    {SS3, 'D', ANY,  ALL,   M::key,            K::left,         NONE},          // Left
    {SS3, 'E', ANY,  ALL,   M::key,            K::begin,        NONE},          // keypad 5, Num Lock off
    {SS3, 'F', ANY,  ALL,   M::key,            K::end,          NONE},          // End
    {SS3, 'G', ANY,  ALL,   M::key,            K::begin,        NONE},          // keypad 5, Num Lock off
    {SS3, 'H', ANY,  ALL,   M::key,            K::home,         NONE},          // Home
    {SS3, 'P', ANY,  XTERM | RXVT, M::key,     K::f1,           NONE},          // F1
    {SS3, 'Q', ANY,  XTERM | RXVT, M::key,     K::f2,           NONE},          // F2
    {SS3, 'R', ANY,  XTERM | RXVT, M::key,     K::f3,           NONE},          // F3
    {SS3, 'S', ANY,  XTERM | RXVT, M::key,     K::f4,           NONE},          // F4
    // The Linux console's application keypad follows the VT100 layout, whose
    // PF keys clash with F1-F4 elsewhere; its own F1-F4 are ESC [ [ A-D.
    {SS3, 'P', ANY,  LINUX, M::num_lock_key,   K::count,        NONE},          // Num Lock (PF1)
    {SS3, 'Q', ANY,  LINUX, M::key,            K::kp_divide,    NONE},          // keypad / (PF2)
    {SS3, 'R', ANY,  LINUX, M::key,            K::kp_multiply,  NONE},          // keypad * (PF3)
    {SS3, 'S', ANY,  LINUX, M::key,            K::kp_minus,     NONE},          // grey minus (PF4), whatever Num Lock is
    {SS3, 'l', ANY,  LINUX, M::key,            K::kp_plus,      NONE},          // grey plus, whatever Num Lock is
    {SS3, 'l', ANY,  XTERM | RXVT, M::key,     K::kp_separator, NONE},          // keypad , (national layouts)
    {SS3, 'Z', ANY,  ALL,   M::key,            K::tab,          SHIFT},         // Shift-Tab
    {SS3, 'a', ANY,  ALL,   M::key,            K::up,           CTRL},          // Ctrl-Up (rxvt-unicode)
    {SS3, 'b', ANY,  ALL,   M::key,            K::down,         CTRL},          // Ctrl-Down (rxvt-unicode)
    {SS3, 'c', ANY,  ALL,   M::key,            K::right,        CTRL},          // Ctrl-Right (rxvt-unicode)
    {SS3, 'd', ANY,  ALL,   M::key,            K::left,         CTRL},          // Ctrl-Left (rxvt-unicode)
    {SS3, 'j', ANY,  ALL,   M::key,            K::kp_multiply,  NONE},          // keypad *
    // xterm, VTE, rxvt-unicode and tmux send the grey keys' application form
    // only while Num Lock is off; the Linux console sends it always.
    {SS3, 'k', ANY,  XTERM | RXVT, M::key,     K::kp_plus,      NUM_LOCK_OFF},  // grey plus
    {SS3, 'k', ANY,  LINUX, M::key,            K::kp_plus,      NONE},          // grey plus
    {SS3, 'm', ANY,  XTERM | RXVT, M::key,     K::kp_minus,     NUM_LOCK_OFF},  // grey minus
    {SS3, 'm', ANY,  LINUX, M::key,            K::kp_minus,     NONE},          // grey minus
    {SS3, 'o', ANY,  ALL,   M::key,            K::kp_divide,    NONE},          // keypad /
    {SS3, 'M', ANY,  ALL,   M::key,            K::kp_enter,     NONE},          // keypad Enter
    {SS3, 'X', ANY,  ALL,   M::key,            K::kp_equal,     NONE},          // keypad =
    {SS3, 'I', ANY,  ALL,   M::key,            K::tab,          NONE},          // keypad Tab
    {SS3, ' ', ANY,  ALL,   M::keypad_space,   K::count,        NONE},          // keypad space
    // The keypad's digits and point. rxvt-unicode sends these only with Num
    // Lock off (with it on, the digits themselves); xterm only with Num Lock
    // on and its numLock resource off; the Linux console whatever Num Lock is.
    {SS3, 'n', ANY,  XTERM | LINUX, M::key,    K::kp_decimal,   NONE},          // keypad .
    {SS3, 'p', ANY,  XTERM | LINUX, M::key,    K::kp_0,         NONE},          // keypad 0
    {SS3, 'q', ANY,  XTERM | LINUX, M::key,    K::kp_1,         NONE},          // keypad 1
    {SS3, 'r', ANY,  XTERM | LINUX, M::key,    K::kp_2,         NONE},          // keypad 2
    {SS3, 's', ANY,  XTERM | LINUX, M::key,    K::kp_3,         NONE},          // keypad 3
    {SS3, 't', ANY,  XTERM | LINUX, M::key,    K::kp_4,         NONE},          // keypad 4
    {SS3, 'u', ANY,  XTERM | LINUX, M::key,    K::kp_5,         NONE},          // keypad 5
    {SS3, 'v', ANY,  XTERM | LINUX, M::key,    K::kp_6,         NONE},          // keypad 6
    {SS3, 'w', ANY,  XTERM | LINUX, M::key,    K::kp_7,         NONE},          // keypad 7
    {SS3, 'x', ANY,  XTERM | LINUX, M::key,    K::kp_8,         NONE},          // keypad 8
    {SS3, 'y', ANY,  XTERM | LINUX, M::key,    K::kp_9,         NONE},          // keypad 9
    {SS3, 'n', ANY,  RXVT,  M::key,            K::kp_decimal,   NUM_LOCK_OFF},  // keypad Del
    {SS3, 'p', ANY,  RXVT,  M::key,            K::kp_0,         NUM_LOCK_OFF},  // keypad Ins
    {SS3, 'q', ANY,  RXVT,  M::key,            K::kp_1,         NUM_LOCK_OFF},  // keypad End
    {SS3, 'r', ANY,  RXVT,  M::key,            K::kp_2,         NUM_LOCK_OFF},  // keypad Down
    {SS3, 's', ANY,  RXVT,  M::key,            K::kp_3,         NUM_LOCK_OFF},  // keypad PgDn
    {SS3, 't', ANY,  RXVT,  M::key,            K::kp_4,         NUM_LOCK_OFF},  // keypad Left
    {SS3, 'u', ANY,  RXVT,  M::key,            K::kp_5,         NUM_LOCK_OFF},  // keypad 5, Num Lock off
    {SS3, 'v', ANY,  RXVT,  M::key,            K::kp_6,         NUM_LOCK_OFF},  // keypad Right
    {SS3, 'w', ANY,  RXVT,  M::key,            K::kp_7,         NUM_LOCK_OFF},  // keypad Home
    {SS3, 'x', ANY,  RXVT,  M::key,            K::kp_8,         NUM_LOCK_OFF},  // keypad Up
    {SS3, 'y', ANY,  RXVT,  M::key,            K::kp_9,         NUM_LOCK_OFF},  // keypad PgUp
};
// clang-format on

// Two rows collide when they share the introducer, the final byte, the first
// parameter and a family: the second could never be reached.
constexpr bool no_sequence_rows_collide() {
    for (std::size_t i = 0; i < std::size(sequence_rows); ++i) {
        for (std::size_t j = i + 1; j < std::size(sequence_rows); ++j) {
            const SequenceRow& a = sequence_rows[i];
            const SequenceRow& b = sequence_rows[j];
            if (a.introducer == b.introducer && a.final_byte == b.final_byte && a.first == b.first &&
                (a.families & b.families) != 0) {
                return false;
            }
        }
    }
    return true;
}
static_assert(no_sequence_rows_collide(), "two rows of sequence_rows hold for the same sequence");

// The keys of CSI number ~ (and of rxvt-unicode's $ ^ @ suffixes).
struct NumberedKey {
    int number;
    Families families;
    TermKey key;
    bool shift;  // the number itself stands for Shift with the key
};
// clang-format off
constexpr NumberedKey numbered_keys[] = {
    // rxvt-unicode and the Linux console send Shift-F1 and Shift-F2 as F11
    // and F12; the shifted keys win, since the program names them and not
    // F11/F12. A suffix that adds Shift skips them: rxvt-unicode's Shift-F11
    // and Shift-F12 are 23 $ and 24 $.
    {23, RXVT | LINUX, K::f1,        true},   // Shift-F1
    {24, RXVT | LINUX, K::f2,        true},   // Shift-F2
    {1,  ALL,          K::home,      false},  // Home (tmux, screen, Linux console)
    {2,  ALL,          K::insert,    false},  // Ins
    {3,  ALL,          K::del,       false},  // Del
    {4,  ALL,          K::end,       false},  // End (tmux, screen, Linux console)
    {5,  ALL,          K::page_up,   false},  // PgUp
    {6,  ALL,          K::page_down, false},  // PgDn
    {7,  ALL,          K::home,      false},  // Home (rxvt)
    {8,  ALL,          K::end,       false},  // End (rxvt)
    {11, ALL,          K::f1,        false},  // F1 (rxvt)
    {12, ALL,          K::f2,        false},  // F2 (rxvt)
    {13, ALL,          K::f3,        false},  // F3 (rxvt; kitty protocol)
    {14, ALL,          K::f4,        false},  // F4 (rxvt)
    {15, ALL,          K::f5,        false},  // F5
    {17, ALL,          K::f6,        false},  // F6
    {18, ALL,          K::f7,        false},  // F7
    {19, ALL,          K::f8,        false},  // F8
    {20, ALL,          K::f9,        false},  // F9
    {21, ALL,          K::f10,       false},  // F10
    {23, ALL,          K::f11,       false},  // F11
    {24, ALL,          K::f12,       false},  // F12
    {25, ALL,          K::f3,        true},   // Shift-F3 (rxvt, Linux console: F13)
    {26, ALL,          K::f4,        true},   // Shift-F4 (F14)
    {28, ALL,          K::f5,        true},   // Shift-F5 (F15)
    {29, ALL,          K::f6,        true},   // Shift-F6 (F16)
    {31, ALL,          K::f7,        true},   // Shift-F7 (F17)
    {32, ALL,          K::f8,        true},   // Shift-F8 (F18)
    {33, ALL,          K::f9,        true},   // Shift-F9 (F19)
    {34, ALL,          K::f10,       true},   // Shift-F10 (F20)
};
// clang-format on

constexpr bool no_numbered_keys_collide() {
    for (std::size_t i = 0; i < std::size(numbered_keys); ++i) {
        for (std::size_t j = i + 1; j < std::size(numbered_keys); ++j) {
            const NumberedKey& a = numbered_keys[i];
            const NumberedKey& b = numbered_keys[j];
            if (a.number == b.number && a.shift == b.shift && (a.families & b.families) != 0) return false;
        }
    }
    return true;
}
static_assert(no_numbered_keys_collide(), "two rows of numbered_keys hold for the same number");

// The keypad keys under the digits, for the digits' forms that come with Num
// Lock off: the PC gives the key's extended pair then.
struct KeypadKeyWithoutNumLock {
    TermKey digit;
    TermKey key;
};
// clang-format off
constexpr KeypadKeyWithoutNumLock keypad_keys_without_num_lock[] = {
    {K::kp_0,       K::insert},     // Ins
    {K::kp_1,       K::end},        // End
    {K::kp_2,       K::down},       // Down
    {K::kp_3,       K::page_down},  // PgDn
    {K::kp_4,       K::left},       // Left
    {K::kp_5,       K::begin},      // centre 5
    {K::kp_6,       K::right},      // Right
    {K::kp_7,       K::home},       // Home
    {K::kp_8,       K::up},         // Up
    {K::kp_9,       K::page_up},    // PgUp
    {K::kp_decimal, K::del},        // Del
};
// clang-format on

// Kitty keyboard protocol key codes of the keys that have no character.
struct KittyKey {
    int code;
    TermKey key;
};
// clang-format off
constexpr KittyKey kitty_keys[] = {
    {8,     TermKey::backspace},     // Backspace, from modifyOtherKeys where the key sends BS
    {9,     TermKey::tab},           // Tab
    {13,    TermKey::enter},         // Enter
    {27,    TermKey::escape},        // Esc
    {127,   TermKey::backspace},     // Backspace
    {57361, TermKey::print_screen},  // PRINT_SCREEN
    {57399, TermKey::kp_0},          // KP_0
    {57400, TermKey::kp_1},          // KP_1
    {57401, TermKey::kp_2},          // KP_2
    {57402, TermKey::kp_3},          // KP_3
    {57403, TermKey::kp_4},          // KP_4
    {57404, TermKey::kp_5},          // KP_5
    {57405, TermKey::kp_6},          // KP_6
    {57406, TermKey::kp_7},          // KP_7
    {57407, TermKey::kp_8},          // KP_8
    {57408, TermKey::kp_9},          // KP_9
    {57409, TermKey::kp_decimal},    // KP_DECIMAL
    {57410, TermKey::kp_divide},     // KP_DIVIDE
    {57411, TermKey::kp_multiply},   // KP_MULTIPLY
    {57412, TermKey::kp_minus},      // KP_SUBTRACT
    {57413, TermKey::kp_plus},       // KP_ADD
    {57414, TermKey::kp_enter},      // KP_ENTER
    {57415, TermKey::kp_equal},      // KP_EQUAL
    {57416, TermKey::kp_separator},  // KP_SEPARATOR
    {57417, TermKey::left},          // KP_LEFT
    {57418, TermKey::right},         // KP_RIGHT
    {57419, TermKey::up},            // KP_UP
    {57420, TermKey::down},          // KP_DOWN
    {57421, TermKey::page_up},       // KP_PAGE_UP
    {57422, TermKey::page_down},     // KP_PAGE_DOWN
    {57423, TermKey::home},          // KP_HOME
    {57424, TermKey::end},           // KP_END
    {57425, TermKey::insert},        // KP_INSERT
    {57426, TermKey::del},           // KP_DELETE
    {57427, TermKey::begin},         // KP_BEGIN
};
// clang-format on
constexpr int KITTY_KP_0 = 57399;
constexpr int KITTY_KP_9 = 57408;

template <class Row, std::size_t N, class Key>
const Row* find_row(const Row (&rows)[N], Key key, Key Row::*field) {
    for (const Row& row : rows) {
        if (row.*field == key) return &row;
    }
    return nullptr;
}

const SequenceRow* find_sequence(Introducer introducer, char final_byte, bool bare, int first,
                                 TerminalFamily family) {
    for (const SequenceRow& row : sequence_rows) {
        if (row.introducer != introducer || row.final_byte != final_byte) continue;
        if ((row.families & family_bit(family)) == 0) continue;
        if (row.first == BARE ? !bare : row.first != ANY && row.first != first) continue;
        return &row;
    }
    return nullptr;
}

const NumberedKey* find_numbered_key(int number, TerminalFamily family, Implied suffix) {
    for (const NumberedKey& row : numbered_keys) {
        if (row.number != number || (row.families & family_bit(family)) == 0) continue;
        if (row.shift && (suffix & SHIFT)) continue;  // a number for Shift takes no second Shift
        return &row;
    }
    return nullptr;
}

// An rxvt-unicode suffix that ends a CSI sequence where other terminals
// would go on with an intermediate byte.
bool ends_early(std::uint8_t byte, TerminalFamily family) {
    const SequenceRow* row = find_sequence(CSI, static_cast<char>(byte), false, ANY, family);
    return row != nullptr && is_intermediate(byte);
}

TermKey without_num_lock(TermKey key) {
    const KeypadKeyWithoutNumLock* row =
        find_row(keypad_keys_without_num_lock, key, &KeypadKeyWithoutNumLock::digit);
    return row != nullptr ? row->key : key;
}

// ---- Mouse reports ---------------------------------------------------------

// The button number of an SGR mouse report holds Shift 4, Alt 8 and Ctrl 16
// on top of the button: taken off, so that a click with a modifier held is
// still a click.
constexpr int MOUSE_MODIFIERS = 4 | 8 | 16;

// What a report means, by its button number (modifiers taken off) and final
// byte. Every other report is dropped: the middle and right buttons (1, 2),
// a move with a button held (32 and up, sent only under modes 1002 and
// 1003, which the program never sets), the sideways wheel (66, 67), a
// wheel's release (some terminals send one), the extra buttons (128 and up).
struct MouseButton {
    int button;
    char final_byte;
    PointerAction action;
};
// clang-format off
constexpr MouseButton mouse_buttons[] = {
    {0,  'M', PointerAction::press},       // left button down
    {0,  'm', PointerAction::release},     // left button up
    {64, 'M', PointerAction::wheel_up},    // wheel, a notch away from the user
    {65, 'M', PointerAction::wheel_down},  // wheel, a notch towards the user
};
// clang-format on

const MouseButton* find_mouse_button(int button, char final_byte) {
    for (const MouseButton& row : mouse_buttons) {
        if (row.button == button && row.final_byte == final_byte) return &row;
    }
    return nullptr;
}

// A report's 1-based column or row as a cell counted from 0, held to a byte:
// past the 256th it stays the 256th, which is off the 80x25 screen as the
// true one is.
std::uint8_t cell(int one_based) { return static_cast<std::uint8_t>(std::min(one_based - 1, 255)); }

// Ctrl-C is the interrupt whether the terminal signals it or reports it as a key.
constexpr char32_t INTERRUPT_KEY = 'c';

}  // namespace

TerminalFamily family_from_term(std::string_view term) {
    if (term.starts_with("linux")) return TerminalFamily::linux_console;
    if (term.starts_with("rxvt")) return TerminalFamily::rxvt;
    return TerminalFamily::xterm;
}

DecodedKey KeyDecoder::take() {
    const DecodedKey key = keys_.front();
    keys_.pop_front();
    return key;
}

DecodeResult KeyDecoder::push(std::string_view bytes) {
    DecodeResult result = DecodeResult::complete;
    for (char c : bytes) result = push(static_cast<std::uint8_t>(c));
    return result;
}

DecodeResult KeyDecoder::push(std::uint8_t byte) {
    if (state_ != State::ground) keep(sequence_, byte);
    switch (state_) {
    case State::ground: return ground(byte);
    case State::escape: return after_escape(byte);
    case State::csi: return in_csi(byte);
    case State::ss3: return in_ss3(byte);
    case State::linux_function:
        if (byte >= 'A' && byte <= 'E') {
            // ESC [ [ A to E: F1 to F5 of the Linux console.
            return emit_key(static_cast<TermKey>(static_cast<int>(TermKey::f1) + (byte - 'A')), {});
        }
        if (!is_ascii_text(byte)) return abort_and_reprocess(byte);
        return finish(DecodeResult::unknown);
    case State::mouse:
        // An X10 mouse report: three raw bytes of button and position.
        return --mouse_bytes_left_ > 0 ? DecodeResult::need_more : finish(DecodeResult::complete);
    case State::string:
    case State::string_escape: return in_string(byte);
    case State::utf8: return in_utf8(byte);
    }
    return DecodeResult::unknown;
}

void KeyDecoder::keep(std::string& into, std::uint8_t byte) {
    // Past the bound the bytes are consumed but not kept, and the sequence
    // is dropped once it ends.
    if (into.size() < MAX_SEQUENCE) {
        into.push_back(static_cast<char>(byte));
    } else {
        overflow_ = true;
    }
}

void KeyDecoder::start(State state, std::uint8_t byte) {
    state_ = state;
    sequence_.assign(1, static_cast<char>(byte));
    overflow_ = false;
}

DecodeResult KeyDecoder::finish(DecodeResult result) {
    state_ = State::ground;
    alt_ = false;
    sequence_.clear();
    overflow_ = false;
    utf8_.reset();
    private_marker_ = 0;
    parameters_.clear();
    intermediates_.clear();
    return result;
}

DecodeResult KeyDecoder::abort_and_reprocess(std::uint8_t byte) {
    // The sequence was broken off: drop it and take the byte afresh, so that
    // garbage never swallows the key that follows it.
    finish(DecodeResult::unknown);
    return push(byte);
}

DecodeResult KeyDecoder::ground(std::uint8_t byte) {
    if (byte == ESC) {
        start(State::escape, byte);
        return DecodeResult::need_more;
    }
    if (is_control(byte)) return emit_control(byte, false);
    if (byte < 0x80) return emit_char(byte, {});
    // The first byte of a UTF-8 character.
    if (utf8_.push(byte) == Utf8Decoder::Step::invalid) return finish(DecodeResult::unknown);
    const bool alt = alt_;
    start(State::utf8, byte);
    alt_ = alt;
    return DecodeResult::need_more;
}

DecodeResult KeyDecoder::in_utf8(std::uint8_t byte) {
    switch (utf8_.push(byte)) {
    case Utf8Decoder::Step::need_more: return DecodeResult::need_more;
    case Utf8Decoder::Step::character: return emit_char(utf8_.code_point(), {});
    default: return abort_and_reprocess(byte);
    }
}

DecodeResult KeyDecoder::after_escape(std::uint8_t byte) {
    switch (byte) {
    case '[': state_ = State::csi; return DecodeResult::need_more;
    case 'O': state_ = State::ss3; return DecodeResult::need_more;
    case 'P':  // DCS
    case ']':  // OSC
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
        state_ = State::string;
        return DecodeResult::need_more;
    case ESC:
        if (alt_) {
            // ESC ESC ESC: Alt-Esc, and a new sequence starts.
            emit_key(TermKey::escape, {});
            start(State::escape, byte);
            return DecodeResult::need_more;
        }
        // ESC ESC: Alt with the key whose bytes follow.
        alt_ = true;
        return DecodeResult::need_more;
    default: break;
    }
    if (is_control(byte)) return emit_control(byte, true);
    if (byte < 0x80) return emit_char(byte, alt_only());
    // Alt with a non-ASCII character: the PC has no such key press, but the
    // character's bytes must be consumed whole.
    state_ = State::ground;
    alt_ = true;
    return ground(byte);
}

DecodeResult KeyDecoder::in_csi(std::uint8_t byte) {
    if (is_parameter(byte)) {
        if (is_private_marker(byte) && bare()) {
            private_marker_ = static_cast<char>(byte);
        } else if (!intermediates_.empty()) {
            overflow_ = true;  // parameters after intermediates: dropped at the end
        } else {
            keep(parameters_, byte);
        }
        return DecodeResult::need_more;
    }
    if (is_intermediate(byte)) {
        if (private_marker_ == 0 && !parameters_.empty() && intermediates_.empty() &&
            ends_early(byte, options_.family)) {
            return dispatch(CSI, static_cast<char>(byte));
        }
        keep(intermediates_, byte);
        return DecodeResult::need_more;
    }
    if (is_final(byte)) return dispatch(CSI, static_cast<char>(byte));
    return abort_and_reprocess(byte);
}

DecodeResult KeyDecoder::in_ss3(std::uint8_t byte) {
    if (is_parameter(byte)) {
        keep(parameters_, byte);
        return DecodeResult::need_more;
    }
    if (byte == ' ' || is_final(byte)) return dispatch(SS3, static_cast<char>(byte));
    return abort_and_reprocess(byte);
}

DecodeResult KeyDecoder::in_string(std::uint8_t byte) {
    // A reply string (DCS, OSC and the like) ends with ST (ESC \) or BEL.
    if (state_ == State::string_escape) {
        if (byte == '\\') return finish(DecodeResult::complete);
        finish(DecodeResult::unknown);
        push(ESC);
        return push(byte);
    }
    if (byte == 0x07) return finish(DecodeResult::complete);
    if (byte == ESC) state_ = State::string_escape;
    return DecodeResult::need_more;
}

KeyDecoder::Modifiers KeyDecoder::modifiers_from(int parameter) const {
    // xterm's modifier parameter is 1 + a bit set: Shift 1, Alt 2, Ctrl 4;
    // the kitty protocol adds Caps Lock 64 and Num Lock 128.
    const int bits = parameter > 1 ? parameter - 1 : 0;
    Modifiers m;
    m.shift = bits & 1;
    m.alt = bits & 2;
    m.ctrl = bits & 4;
    m.caps_lock = bits & 64;
    m.num_lock = bits & 128;
    m.locks_reported = options_.kitty;
    return m;
}

bool KeyDecoder::bare() const {
    return parameters_.empty() && intermediates_.empty() && private_marker_ == 0;
}

DecodeResult KeyDecoder::dispatch(Introducer introducer, char final_byte) {
    if (overflow_) return finish(DecodeResult::unknown);
    const Parameters p = parse_parameters(parameters_);
    if (introducer == CSI) {
        if (private_marker_ == '?') {
            if (final_byte == 'u') keyboard_flags_reply = p.get(0, 0, 0);
            if (final_byte == 'c') device_attributes_reply = true;
            return finish(DecodeResult::complete);  // a reply: nothing for the program
        }
        if (private_marker_ == '>' && final_byte == 'm' && p.get(0) == 4)
            modify_other_keys_reply = p.get(1, 0, 0);
        if (private_marker_ == '<' && (final_byte == 'M' || final_byte == 'm') && intermediates_.empty() &&
            options_.mouse) {
            return mouse_report(final_byte, p);
        }
        if (private_marker_ != 0) return finish(DecodeResult::complete);  // other replies
        if (!intermediates_.empty()) return finish(DecodeResult::unknown);
    }
    const SequenceRow* row = find_sequence(introducer, final_byte, bare(), p.get(0), options_.family);
    if (row == nullptr) return finish(DecodeResult::unknown);

    switch (row->meaning) {
    case Meaning::key: return press(row->key, introducer, p, row->implied);
    case Meaning::numbered_key: {
        const NumberedKey* key = find_numbered_key(p.get(0, 0, 0), options_.family, row->implied);
        if (key == nullptr) return finish(DecodeResult::unknown);
        return press(key->key, introducer, p, row->implied | (key->shift ? SHIFT : NONE));
    }
    case Meaning::key_report: return key_report(final_byte, p);
    case Meaning::num_lock_key:
        if (console_num_lock_) console_num_lock_ = !*console_num_lock_;
        return deliver(NUM_LOCK_PRESS, Modifiers{}, NONE);
    case Meaning::keypad_space: return emit_char(' ', modifiers(introducer, p));
    case Meaning::report: return finish(DecodeResult::complete);
    case Meaning::linux_function: state_ = State::linux_function; return DecodeResult::need_more;
    case Meaning::x10_mouse:
        state_ = State::mouse;
        mouse_bytes_left_ = 3;
        return DecodeResult::need_more;
    }
    return finish(DecodeResult::unknown);
}

KeyDecoder::Modifiers KeyDecoder::modifiers(Introducer introducer, const Parameters& p) const {
    if (introducer == CSI) return modifiers_from(p.get(1, 0, 1));
    // SS3 2 m (keypad) or SS3 1 ; 2 P (older xterms); never the lock keys.
    Modifiers mods = modifiers_from(p.get(1, 0, -1) >= 0 ? p.get(1, 0, 1) : p.get(0, 0, 1));
    mods.locks_reported = false;
    return mods;
}

DecodeResult KeyDecoder::press(TermKey key, Introducer introducer, const Parameters& p, Implied implied) {
    if (is_release(p)) return finish(DecodeResult::complete);
    Modifiers mods = modifiers(introducer, p);
    mods.shift = mods.shift || (implied & SHIFT);
    mods.ctrl = mods.ctrl || (implied & CTRL);
    return emit_key(key, mods, implied);
}

DecodeResult KeyDecoder::key_report(char final_byte, const Parameters& p) {
    // CSI code[:shifted[:base]] ; modifiers[:event] ; text u, and xterm's
    // modifyOtherKeys form CSI 27 ; modifiers ; code ~.
    const bool other_keys = final_byte == '~';
    const int code = other_keys ? p.get(2, 0, 0) : p.get(0, 0, 0);
    const int text = other_keys ? -1 : p.get(2, 0, -1);
    if (is_release(p)) return finish(DecodeResult::complete);
    Modifiers mods = modifiers_from(p.get(1, 0, 1));

    if (const KittyKey* row = find_row(kitty_keys, code, &KittyKey::code)) {
        if (mods.locks_reported && code >= KITTY_KP_0 && code <= KITTY_KP_9) {
            lock_keys_reported_ = mods.num_lock;
        }
        return emit_key(row->key, mods, NONE);
    }
    if (code >= 57344 && code <= 63743) {
        return finish(DecodeResult::complete);  // lock, media and modifier keys by themselves
    }
    char32_t c = static_cast<char32_t>(code);
    if (c == INTERRUPT_KEY && mods.ctrl && !mods.alt && !alt_) {
        interrupted = true;
        return finish(DecodeResult::complete);
    }
    if (text > 0 && !mods.ctrl && !mods.alt) {
        c = static_cast<char32_t>(text);  // what the key typed, layout and Shift applied
    } else if (mods.shift && !mods.ctrl && !mods.alt && c < 0x80) {
        const PcKeyRow* k = pc_key_typing(static_cast<std::uint8_t>(c));
        if (k != nullptr && k->plain.character == c) c = k->shift.character;
    }
    return emit_char(c, mods);
}

DecodeResult KeyDecoder::mouse_report(char final_byte, const Parameters& p) {
    // CSI < button ; column ; row M, or m for a release; column and row count
    // from 1.
    const int button = p.get(0);
    const int column = p.get(1);
    const int row = p.get(2);
    if (button < 0 || column < 1 || row < 1) return finish(DecodeResult::unknown);
    const MouseButton* meant = find_mouse_button(button & ~MOUSE_MODIFIERS, final_byte);
    if (meant == nullptr) return finish(DecodeResult::complete);  // a report the program ignores
    keys_.push_back(DecodedKey{NO_PRESS, ShiftState{}, PointerEvent{meant->action, cell(row), cell(column)}});
    return finish(DecodeResult::complete);
}

DecodeResult KeyDecoder::emit_key(TermKey key, Modifiers mods, Implied implied) {
    mods.alt = mods.alt || alt_;
    const bool num_lock = num_lock_for(mods, implied);
    if (!num_lock && !mods.locks_reported) key = without_num_lock(key);
    return deliver(term_key_press(key, mods.shift, mods.ctrl, mods.alt), mods, implied);
}

DecodeResult KeyDecoder::emit_char(char32_t c, Modifiers mods) {
    mods.alt = mods.alt || alt_;
    if (c < 0x20 || c == 0x7F) return emit_control(static_cast<std::uint8_t>(c), mods.alt);
    if (c < 0x80) {
        const PcKeyRow* k = pc_key_typing(static_cast<std::uint8_t>(c));
        if (k == nullptr) return finish(DecodeResult::unknown);
        if (mods.alt || mods.ctrl) {
            const PcModifiers pc_mods{.shift = false, .ctrl = mods.ctrl, .alt = mods.alt};
            return deliver(bios_key_press(k->scan, false, pc_mods).value_or(NO_PRESS), mods);
        }
        mods.shift = mods.shift || (c == k->shift.character && k->shift.character != k->plain.character);
        return deliver(KeyPress{static_cast<std::uint8_t>(c), k->scan}, mods);
    }
    // A character of a national layout, or the picture of a control byte.
    if (mods.alt || mods.ctrl) return deliver(NO_PRESS, mods);
    const std::optional<KeyPress> press = text_key_press(c);
    if (!press) return finish(DecodeResult::unknown);
    return deliver(*press, mods);
}

DecodeResult KeyDecoder::emit_control(std::uint8_t byte, bool alt) {
    Modifiers mods;
    mods.alt = alt;
    const std::uint8_t backspace = options_.erase == 0x08 ? 0x08 : 0x7F;
    if (byte == backspace) return emit_key(TermKey::backspace, mods);
    // The other of 0x7F and 0x08 is Ctrl-Backspace where it cannot be Ctrl-H.
    if (byte == 0x7F || (byte == 0x08 && options_.other_keys)) {
        mods.ctrl = true;
        return emit_key(TermKey::backspace, mods);
    }
    if (byte == 0x09) return emit_key(TermKey::tab, mods);
    if (byte == 0x0D) return emit_key(TermKey::enter, mods);
    if (byte == ESC) return emit_key(TermKey::escape, mods);
    const PcKeyRow* k = pc_key_with_ctrl(byte);
    if (k == nullptr) return finish(DecodeResult::unknown);
    // Ctrl-Alt with a key has no PC key press.
    return deliver(alt ? NO_PRESS : KeyPress{byte, k->scan}, mods);
}

DecodeResult KeyDecoder::deliver(KeyPress press, Modifiers mods, Implied implied) {
    if (press == NO_PRESS) return finish(DecodeResult::complete);
    keys_.push_back(DecodedKey{press, ShiftState{mods.shift, num_lock_for(mods, implied)}});
    return finish(DecodeResult::complete);
}

bool KeyDecoder::num_lock_for(const Modifiers& mods, Implied implied) const {
    if (mods.locks_reported && lock_keys_reported_) return mods.num_lock;
    if (mods.num_lock) return true;
    // The terminal's own rule tells: some forms come only with Num Lock off.
    if (implied & NUM_LOCK_OFF) return false;
    // The Linux console's own Num Lock, where the back end can read it.
    if (console_num_lock_) return *console_num_lock_;
    return true;  // nothing tells: Num Lock is taken to be on
}

DecodeResult KeyDecoder::timeout() {
    switch (state_) {
    case State::ground: return DecodeResult::complete;
    case State::escape: return emit_key(TermKey::escape, {});  // Alt-Esc after ESC ESC
    case State::utf8: return finish(DecodeResult::unknown);
    default: break;
    }
    // An unfinished sequence: Alt with its second byte (ESC [ is Alt-[),
    // then the bytes after it decoded afresh.
    const std::size_t intro = alt_ ? 2 : 1;
    if (overflow_ || sequence_.size() <= intro) return finish(DecodeResult::unknown);
    const auto introducer = static_cast<std::uint8_t>(sequence_[intro]);
    const std::string rest = sequence_.substr(intro + 1);
    finish(DecodeResult::unknown);
    emit_char(introducer, alt_only());
    for (char c : rest) push(static_cast<std::uint8_t>(c));
    if (pending()) timeout();
    return DecodeResult::complete;
}

}  // namespace scrivo::term
