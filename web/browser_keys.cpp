#include "web/browser_keys.h"

#include "keyboard/host_keys.h"
#include "keyboard/utf8.h"

namespace scrivo::web {

namespace {

using namespace std::string_view_literals;

// Whether a key value is the text of one character (a name such as "Enter"
// or "Dead" is longer).
bool is_one_character(std::string_view key) { return only_character(key).has_value(); }

bool is_alt(std::string_view code) { return code == "AltLeft"sv || code == "AltRight"sv; }

// KeyboardEvent.code names the physical key, whatever the layout; browsers
// name the ISO key in the place of \ | "Backslash".
// clang-format off
constexpr HostKeyRow<std::string_view> browser_keys[] = {
    {"Escape",         pc_key::esc},
    {"Digit1",         pc_key::digit_1},
    {"Digit2",         pc_key::digit_2},
    {"Digit3",         pc_key::digit_3},
    {"Digit4",         pc_key::digit_4},
    {"Digit5",         pc_key::digit_5},
    {"Digit6",         pc_key::digit_6},
    {"Digit7",         pc_key::digit_7},
    {"Digit8",         pc_key::digit_8},
    {"Digit9",         pc_key::digit_9},
    {"Digit0",         pc_key::digit_0},
    {"Minus",          pc_key::minus},
    {"Equal",          pc_key::equals},
    {"Backspace",      pc_key::backspace},
    {"Tab",            pc_key::tab},
    {"KeyQ",           pc_key::q},
    {"KeyW",           pc_key::w},
    {"KeyE",           pc_key::e},
    {"KeyR",           pc_key::r},
    {"KeyT",           pc_key::t},
    {"KeyY",           pc_key::y},
    {"KeyU",           pc_key::u},
    {"KeyI",           pc_key::i},
    {"KeyO",           pc_key::o},
    {"KeyP",           pc_key::p},
    {"BracketLeft",    pc_key::left_bracket},
    {"BracketRight",   pc_key::right_bracket},
    {"Enter",          pc_key::enter},
    {"KeyA",           pc_key::a},
    {"KeyS",           pc_key::s},
    {"KeyD",           pc_key::d},
    {"KeyF",           pc_key::f},
    {"KeyG",           pc_key::g},
    {"KeyH",           pc_key::h},
    {"KeyJ",           pc_key::j},
    {"KeyK",           pc_key::k},
    {"KeyL",           pc_key::l},
    {"Semicolon",      pc_key::semicolon},
    {"Quote",          pc_key::apostrophe},
    {"Backquote",      pc_key::grave},
    {"Backslash",      pc_key::backslash},
    {"KeyZ",           pc_key::z},
    {"KeyX",           pc_key::x},
    {"KeyC",           pc_key::c},
    {"KeyV",           pc_key::v},
    {"KeyB",           pc_key::b},
    {"KeyN",           pc_key::n},
    {"KeyM",           pc_key::m},
    {"Comma",          pc_key::comma},
    {"Period",         pc_key::period},
    {"Slash",          pc_key::slash},
    {"NumpadMultiply", pc_key::keypad_multiply},
    {"Space",          pc_key::space},
    {"F1",             pc_key::f1},
    {"F2",             pc_key::f2},
    {"F3",             pc_key::f3},
    {"F4",             pc_key::f4},
    {"F5",             pc_key::f5},
    {"F6",             pc_key::f6},
    {"F7",             pc_key::f7},
    {"F8",             pc_key::f8},
    {"F9",             pc_key::f9},
    {"F10",            pc_key::f10},
    {"Numpad7",        pc_key::keypad_7},
    {"Numpad8",        pc_key::keypad_8},
    {"Numpad9",        pc_key::keypad_9},
    {"NumpadSubtract", pc_key::grey_minus},
    {"Numpad4",        pc_key::keypad_4},
    {"Numpad5",        pc_key::keypad_5},
    {"Numpad6",        pc_key::keypad_6},
    {"NumpadAdd",      pc_key::grey_plus},
    {"Numpad1",        pc_key::keypad_1},
    {"Numpad2",        pc_key::keypad_2},
    {"Numpad3",        pc_key::keypad_3},
    {"Numpad0",        pc_key::keypad_0},
    {"NumpadDecimal",  pc_key::keypad_period},
    {"IntlBackslash",  pc_key::national},
    {"F11",            pc_key::f11},
    {"F12",            pc_key::f12},
    {"NumpadEnter",    pc_key::keypad_enter},
    {"NumpadDivide",   pc_key::keypad_divide},
    {"PrintScreen",    pc_key::print_screen},
    {"Home",           pc_key::home},
    {"ArrowUp",        pc_key::up},
    {"PageUp",         pc_key::page_up},
    {"ArrowLeft",      pc_key::left},
    {"ArrowRight",     pc_key::right},
    {"End",            pc_key::end},
    {"ArrowDown",      pc_key::down},
    {"PageDown",       pc_key::page_down},
    {"Insert",         pc_key::insert},
    {"Delete",         pc_key::del},
};
// clang-format on
static_assert(is_complete_host_key_table(browser_keys));

}  // namespace

std::optional<PcKey> pc_key_of(std::string_view code) { return find_host_key(browser_keys, code); }

bool key_down(KeyTranslator& keys, std::string_view code, std::string_view key, PcModifiers m) {
    if (m.meta) return false;
    if (is_alt(code)) return true;  // the browser would move to its menu bar
    const auto pc = pc_key_of(code);
    if (!pc) {
        keys.other_key_down(m);
    } else {
        // AltGr arrives as Ctrl and Alt held together on some systems; its text is what it types.
        PcModifiers mods = m;
        mods.ctrl = m.ctrl && !m.alt_graph;
        mods.alt = m.alt && !m.alt_graph;
        // A keypad key's own value tells which form the browser typed: a digit or the point is the
        // Num Lock form, a name (Home, ArrowUp ...) the cursor form. It decides where the browser
        // cannot say whether Num Lock is on (getModifierState then reads false).
        if (find_pc_key(*pc)->group == KeyGroup::keypad && !mods.ctrl && !mods.alt) {
            mods.num_lock = is_one_character(key) != m.shift;
        }
        keys.key_down(*pc, mods);
    }
    if (is_one_character(key)) keys.text_input(key);
    return pc.has_value();
}

bool key_up(KeyTranslator& keys, std::string_view code, bool alt_held) {
    if (!is_alt(code)) return false;
    if (!alt_held) keys.alt_released();
    return true;
}

}  // namespace scrivo::web
