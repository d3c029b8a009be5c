#include "terminal/key_decoder.h"

#include <array>

#include "terminal/glyphs.h"

namespace scrivo::term {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::size_t MAX_SEQUENCE = 64;  // longer sequences are consumed but not kept

// The parameters of a CSI or SS3 sequence: up to four fields separated by
// ';', each with up to three sub-fields separated by ':'. Missing ones are -1.
struct Parameters {
    std::array<std::array<int, 3>, 4> values;
    int get(int field, int sub = 0, int fallback = -1) const {
        const int v = values[field][sub];
        return v < 0 ? fallback : v;
    }
};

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

// Keys sent as CSI number ~ (and by rxvt-unicode with $ ^ @ for Shift, Ctrl
// and Ctrl-Shift).
struct TildeKey {
    int number;
    TermKey key;
    bool shift;  // the number itself stands for Shift with the key
};
constexpr TildeKey tilde_keys[] = {
    {1,  TermKey::home,      false},  // Home (tmux, screen, Linux console)
    {2,  TermKey::insert,    false},  // Ins
    {3,  TermKey::del,       false},  // Del
    {4,  TermKey::end,       false},  // End (tmux, screen, Linux console)
    {5,  TermKey::page_up,   false},  // PgUp
    {6,  TermKey::page_down, false},  // PgDn
    {7,  TermKey::home,      false},  // Home (rxvt)
    {8,  TermKey::end,       false},  // End (rxvt)
    {11, TermKey::f1,        false},  // F1 (rxvt)
    {12, TermKey::f2,        false},  // F2 (rxvt)
    {13, TermKey::f3,        false},  // F3 (rxvt; kitty protocol)
    {14, TermKey::f4,        false},  // F4 (rxvt)
    {15, TermKey::f5,        false},  // F5
    {17, TermKey::f6,        false},  // F6
    {18, TermKey::f7,        false},  // F7
    {19, TermKey::f8,        false},  // F8
    {20, TermKey::f9,        false},  // F9
    {21, TermKey::f10,       false},  // F10
    {23, TermKey::f11,       false},  // F11
    {24, TermKey::f12,       false},  // F12
    {25, TermKey::f3,        true},   // Shift-F3 (rxvt, Linux console: F13)
    {26, TermKey::f4,        true},   // Shift-F4 (F14)
    {28, TermKey::f5,        true},   // Shift-F5 (F15)
    {29, TermKey::f6,        true},   // Shift-F6 (F16)
    {31, TermKey::f7,        true},   // Shift-F7 (F17)
    {32, TermKey::f8,        true},   // Shift-F8 (F18)
    {33, TermKey::f9,        true},   // Shift-F9 (F19)
    {34, TermKey::f10,       true},   // Shift-F10 (F20)
};
// rxvt-unicode and the Linux console send Shift-F1 and Shift-F2 as F11 and
// F12; the shifted keys win, since the program names them and not F11/F12.
constexpr TildeKey shifted_f1_f2_keys[] = {
    {23, TermKey::f1, true},  // Shift-F1
    {24, TermKey::f2, true},  // Shift-F2
};

// Keys sent as CSI or SS3 with a letter, optionally with "1;modifier".
struct FinalKey {
    char final_byte;
    TermKey key;
    bool shift;
};
constexpr FinalKey letter_keys[] = {
    {'A', TermKey::up,        false},  // Up
    {'B', TermKey::down,      false},  // Down
    {'C', TermKey::right,     false},  // Right
    {'D', TermKey::left,      false},  // Left
    {'E', TermKey::begin,     false},  // keypad 5, Num Lock off
    {'F', TermKey::end,       false},  // End
    {'G', TermKey::begin,     false},  // keypad 5, Num Lock off (Linux console)
    {'H', TermKey::home,      false},  // Home
    {'P', TermKey::f1,        false},  // F1
    {'Q', TermKey::f2,        false},  // F2
    {'R', TermKey::f3,        false},  // F3
    {'S', TermKey::f4,        false},  // F4
    {'Z', TermKey::tab,       true},   // Shift-Tab
};

// The keypad in application mode: SS3 and a letter.
constexpr FinalKey keypad_keys[] = {
    {'j', TermKey::kp_multiply,  false},  // *
    {'k', TermKey::kp_plus,      false},  // grey plus
    {'l', TermKey::kp_separator, false},  // , (national layouts)
    {'m', TermKey::kp_minus,     false},  // grey minus
    {'n', TermKey::kp_decimal,   false},  // .
    {'o', TermKey::kp_divide,    false},  // /
    {'p', TermKey::kp_0,         false},  // 0
    {'q', TermKey::kp_1,         false},  // 1
    {'r', TermKey::kp_2,         false},  // 2
    {'s', TermKey::kp_3,         false},  // 3
    {'t', TermKey::kp_4,         false},  // 4
    {'u', TermKey::kp_5,         false},  // 5
    {'v', TermKey::kp_6,         false},  // 6
    {'w', TermKey::kp_7,         false},  // 7
    {'x', TermKey::kp_8,         false},  // 8
    {'y', TermKey::kp_9,         false},  // 9
    {'M', TermKey::kp_enter,     false},  // Enter
    {'X', TermKey::kp_equal,     false},  // =
    {'I', TermKey::tab,          false},  // Tab
};
// The Linux console's application keypad follows the VT100 layout, whose
// PF keys clash with F2-F4 elsewhere.
constexpr FinalKey linux_keypad_keys[] = {
    {'Q', TermKey::kp_divide,   false},  // /
    {'R', TermKey::kp_multiply, false},  // *
    {'S', TermKey::kp_minus,    false},  // grey minus
    {'l', TermKey::kp_plus,     false},  // grey plus
};

// Kitty keyboard protocol key codes of the keys that have no character.
struct KittyKey {
    int code;
    TermKey key;
};
constexpr KittyKey kitty_keys[] = {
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
constexpr int KITTY_KP_0 = 57399;
constexpr int KITTY_KP_9 = 57408;

template <class Row, std::size_t N, class Key>
const Row* find_row(const Row (&rows)[N], Key key, Key Row::*field) {
    for (const Row& row : rows) {
        if (row.*field == key) return &row;
    }
    return nullptr;
}

bool is_grey_key(TermKey key) { return key == TermKey::kp_minus || key == TermKey::kp_plus; }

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
    if (state_ != State::ground) {
        if (sequence_.size() < MAX_SEQUENCE) {
            sequence_.push_back(static_cast<char>(byte));
        } else {
            overflow_ = true;
        }
    }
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
        if (byte < 0x20 || byte > 0x7E) return abort_and_reprocess(byte);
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
    if (byte < 0x20 || byte == 0x7F) return emit_control(byte, false);
    if (byte < 0x80) return emit_char(byte, {});
    // The first byte of a UTF-8 character; the bounds of the second byte
    // rule out overlong forms, surrogates and code points above U+10FFFF.
    utf8_minimum_second_ = 0x80;
    utf8_maximum_second_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        utf8_left_ = 1;
        code_point_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8_left_ = 2;
        code_point_ = byte & 0x0F;
        if (byte == 0xE0) utf8_minimum_second_ = 0xA0;
        if (byte == 0xED) utf8_maximum_second_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8_left_ = 3;
        code_point_ = byte & 0x07;
        if (byte == 0xF0) utf8_minimum_second_ = 0x90;
        if (byte == 0xF4) utf8_maximum_second_ = 0x8F;
    } else {
        return finish(DecodeResult::unknown);
    }
    const bool alt = alt_;
    start(State::utf8, byte);
    alt_ = alt;
    return DecodeResult::need_more;
}

DecodeResult KeyDecoder::in_utf8(std::uint8_t byte) {
    if (byte < utf8_minimum_second_ || byte > utf8_maximum_second_) return abort_and_reprocess(byte);
    utf8_minimum_second_ = 0x80;
    utf8_maximum_second_ = 0xBF;
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--utf8_left_ > 0) return DecodeResult::need_more;
    return emit_char(code_point_, {});
}

DecodeResult KeyDecoder::after_escape(std::uint8_t byte) {
    switch (byte) {
    case '[':
        state_ = State::csi;
        return DecodeResult::need_more;
    case 'O':
        state_ = State::ss3;
        return DecodeResult::need_more;
    case 'P':   // DCS
    case ']':   // OSC
    case '_':   // APC
    case '^':   // PM
    case 'X':   // SOS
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
    default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) return emit_control(byte, true);
    if (byte < 0x80) return emit_char(byte, Modifiers{.alt = true});
    // Alt with a non-ASCII character: the PC has no such key press, but the
    // character's bytes must be consumed whole.
    state_ = State::ground;
    alt_ = true;
    return ground(byte);
}

DecodeResult KeyDecoder::in_csi(std::uint8_t byte) {
    if (byte >= 0x30 && byte <= 0x3F) {
        const bool first = parameters_.empty() && intermediates_.empty() && private_marker_ == 0;
        if (first && (byte == '<' || byte == '=' || byte == '>' || byte == '?')) {
            private_marker_ = static_cast<char>(byte);
        } else if (!intermediates_.empty() || parameters_.size() >= MAX_SEQUENCE) {
            overflow_ = true;  // parameters after intermediates, or too many: dropped at the end
        } else {
            parameters_.push_back(static_cast<char>(byte));
        }
        return DecodeResult::need_more;
    }
    if (byte >= 0x20 && byte <= 0x2F) {
        if (byte == '$' && options_.family == TerminalFamily::rxvt && private_marker_ == 0 &&
            !parameters_.empty() && intermediates_.empty()) {
            return dispatch_csi('$');  // rxvt-unicode: Shift with a CSI number key
        }
        if (intermediates_.size() < MAX_SEQUENCE) {
            intermediates_.push_back(static_cast<char>(byte));
        } else {
            overflow_ = true;
        }
        return DecodeResult::need_more;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        const bool bare = parameters_.empty() && intermediates_.empty() && private_marker_ == 0;
        if (bare && byte == '[') {
            state_ = State::linux_function;
            return DecodeResult::need_more;
        }
        if (bare && byte == 'M') {
            state_ = State::mouse;
            mouse_bytes_left_ = 3;
            return DecodeResult::need_more;
        }
        return dispatch_csi(static_cast<char>(byte));
    }
    return abort_and_reprocess(byte);
}

DecodeResult KeyDecoder::in_ss3(std::uint8_t byte) {
    if (byte >= 0x30 && byte <= 0x3F) {
        if (parameters_.size() < MAX_SEQUENCE) {
            parameters_.push_back(static_cast<char>(byte));
        } else {
            overflow_ = true;
        }
        return DecodeResult::need_more;
    }
    if (byte == 0x20 || (byte >= 0x40 && byte <= 0x7E)) {
        if (overflow_) return finish(DecodeResult::unknown);
        return dispatch_ss3(static_cast<char>(byte));
    }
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

DecodeResult KeyDecoder::dispatch_csi(char final_byte) {
    if (overflow_) return finish(DecodeResult::unknown);
    const Parameters p = parse_parameters(parameters_);
    if (private_marker_ == '?') {
        if (final_byte == 'u') keyboard_flags_reply = p.get(0, 0, 0);
        if (final_byte == 'c') device_attributes_reply = true;
        return finish(DecodeResult::complete);  // a reply: nothing for the program
    }
    if (private_marker_ != 0) return finish(DecodeResult::complete);  // SGR mouse, other replies
    if (!intermediates_.empty()) return finish(DecodeResult::unknown);

    switch (final_byte) {
    case 'u': return dispatch_kitty_key(final_byte);
    case '~':
    case '^':
    case '@':
    case '$': {
        const int number = p.get(0, 0, 0);
        if (final_byte == '~' && number == 27) return dispatch_kitty_key(final_byte);
        if (final_byte == '~' && (number == 200 || number == 201)) {
            return finish(DecodeResult::complete);  // bracketed paste markers
        }
        const TildeKey* row = nullptr;
        if (options_.family != TerminalFamily::xterm) {
            row = find_row(shifted_f1_f2_keys, number, &TildeKey::number);
        }
        if (row == nullptr) row = find_row(tilde_keys, number, &TildeKey::number);
        if (row == nullptr) return finish(DecodeResult::unknown);
        if (p.get(1, 1, 1) == 3) return finish(DecodeResult::complete);  // a key release
        Modifiers mods = modifiers_from(p.get(1, 0, 1));
        mods.shift = mods.shift || row->shift || final_byte == '$' || final_byte == '@';
        mods.ctrl = mods.ctrl || final_byte == '^' || final_byte == '@';
        return emit_key(row->key, mods);
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd': {
        // rxvt-unicode: Shift with the arrows.
        const FinalKey* row = find_row(letter_keys, static_cast<char>(final_byte - 'a' + 'A'),
                                       &FinalKey::final_byte);
        Modifiers mods;
        mods.shift = true;
        return emit_key(row->key, mods);
    }
    case 'I':
    case 'O':
    case 'M':
    case 'm':
    case 't':
        return finish(DecodeResult::complete);  // focus, mouse and window reports
    default:
        break;
    }
    const FinalKey* row = find_row(letter_keys, final_byte, &FinalKey::final_byte);
    if (row == nullptr) return finish(DecodeResult::unknown);
    if (p.get(1, 1, 1) == 3) return finish(DecodeResult::complete);  // a key release
    Modifiers mods = modifiers_from(p.get(1, 0, 1));
    mods.shift = mods.shift || row->shift;
    return emit_key(row->key, mods);
}

DecodeResult KeyDecoder::dispatch_kitty_key(char final_byte) {
    // CSI code[:shifted[:base]] ; modifiers[:event] ; text u, and xterm's
    // modifyOtherKeys form CSI 27 ; modifiers ; code ~.
    const Parameters p = parse_parameters(parameters_);
    const bool other_keys = final_byte == '~';
    const int code = other_keys ? p.get(2, 0, 0) : p.get(0, 0, 0);
    const int text = other_keys ? -1 : p.get(2, 0, -1);
    if (p.get(1, 1, 1) == 3) return finish(DecodeResult::complete);  // a key release
    Modifiers mods = modifiers_from(p.get(1, 0, 1));

    if (const KittyKey* row = find_row(kitty_keys, code, &KittyKey::code)) {
        if (mods.locks_reported && code >= KITTY_KP_0 && code <= KITTY_KP_9) {
            lock_keys_reported_ = mods.num_lock;
        }
        return emit_key(row->key, mods);
    }
    if (code >= 57344 && code <= 63743) {
        return finish(DecodeResult::complete);  // lock, media and modifier keys by themselves
    }
    char32_t c = static_cast<char32_t>(code);
    if (text > 0 && !mods.ctrl && !mods.alt) {
        c = static_cast<char32_t>(text);  // what the key typed, layout and Shift applied
    } else if (mods.shift && !mods.ctrl && !mods.alt && c < 0x80) {
        const PcKeyRow* k = pc_key_typing(static_cast<std::uint8_t>(c));
        if (k != nullptr && k->plain.character == c) c = k->shift.character;
    }
    return emit_char(c, mods);
}

DecodeResult KeyDecoder::dispatch_ss3(char final_byte) {
    // A modifier comes as SS3 2 m (keypad) or SS3 1 ; 2 P (older xterms).
    const Parameters p = parse_parameters(parameters_);
    const int modifier = p.get(1, 0, -1) >= 0 ? p.get(1, 0, 1) : p.get(0, 0, 1);
    Modifiers mods = modifiers_from(modifier);
    mods.locks_reported = false;

    const FinalKey* row = nullptr;
    if (options_.family == TerminalFamily::linux_console) {
        row = find_row(linux_keypad_keys, final_byte, &FinalKey::final_byte);
    }
    if (row == nullptr) row = find_row(keypad_keys, final_byte, &FinalKey::final_byte);
    if (row == nullptr) row = find_row(letter_keys, final_byte, &FinalKey::final_byte);
    if (row != nullptr) {
        // xterm, VTE, rxvt-unicode and tmux send the grey keys' application
        // form only while Num Lock is off; the Linux console sends it always.
        const bool application_grey =
            is_grey_key(row->key) && options_.family != TerminalFamily::linux_console;
        return emit_key(row->key, mods, application_grey);
    }
    if (final_byte >= 'a' && final_byte <= 'd') {
        // rxvt-unicode: Ctrl with the arrows.
        const FinalKey* arrow = find_row(letter_keys, static_cast<char>(final_byte - 'a' + 'A'),
                                         &FinalKey::final_byte);
        mods.ctrl = true;
        return emit_key(arrow->key, mods);
    }
    if (final_byte == ' ') return emit_char(' ', mods);  // keypad space
    return finish(DecodeResult::unknown);
}

DecodeResult KeyDecoder::emit_key(TermKey key, Modifiers mods, bool application_grey_key) {
    mods.alt = mods.alt || alt_;
    return deliver(term_key_press(key, mods.shift, mods.ctrl, mods.alt), mods, application_grey_key);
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
    // A character of a national layout: its code page 437 byte from a key of
    // its own. The pictures of control bytes come as if typed with Alt on the
    // keypad (scan 0), so that they stay text and never act as Ctrl keys.
    if (mods.alt || mods.ctrl) return deliver(NO_PRESS, mods);
    const std::optional<std::uint8_t> byte = cp437_from_unicode(c);
    if (!byte) return finish(DecodeResult::unknown);
    const std::uint8_t scan = *byte >= 0x80 ? NATIONAL_KEY_SCAN : 0x00;
    return deliver(KeyPress{*byte, scan}, mods);
}

DecodeResult KeyDecoder::emit_control(std::uint8_t byte, bool alt) {
    Modifiers mods;
    mods.alt = alt;
    const std::uint8_t backspace = options_.erase == 0x08 ? 0x08 : 0x7F;
    if (byte == backspace) return emit_key(TermKey::backspace, mods);
    if (byte == 0x7F) {
        mods.ctrl = true;  // the erase character is 0x08, so 0x7F is Ctrl-Backspace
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

DecodeResult KeyDecoder::deliver(KeyPress press, Modifiers mods, bool application_grey_key) {
    if (press == NO_PRESS) return finish(DecodeResult::complete);
    keys_.push_back(DecodedKey{press, ShiftState{mods.shift, num_lock_for(mods, application_grey_key)}});
    return finish(DecodeResult::complete);
}

bool KeyDecoder::num_lock_for(const Modifiers& mods, bool application_grey_key) const {
    if (mods.locks_reported && lock_keys_reported_) return mods.num_lock;
    if (mods.num_lock) return true;
    // The terminal's own rule tells: application forms only with Num Lock off.
    if (application_grey_key) return false;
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
    emit_char(introducer, Modifiers{.alt = true});
    for (char c : rest) push(static_cast<std::uint8_t>(c));
    if (pending()) timeout();
    return DecodeResult::complete;
}

}  // namespace scrivo::term
