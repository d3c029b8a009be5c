#pragma once
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "keyboard/key_source.h"
#include "keyboard/pc_keyboard.h"

namespace scrivo {

// Thrown when the program waits for a key after the script has run out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// A scripted queue of key presses and pointer events with a settable shift
// state: the keyboard back end for tests. Waiting on an empty queue throws ScriptExhausted, so a
// test runs the program until its keys are used up.
class ScriptedKeys final : public KeySource {
public:
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    std::optional<PointerEvent> take_pointer() override;
    void drop_pointer_events() override;
    ShiftState shift_state() override { return shift; }
    void wait_for_key() override;

    void press(KeyPress key) { queue.push_back(key); }
    void press(std::initializer_list<KeyPress> keys) { queue.insert(queue.end(), keys.begin(), keys.end()); }
    // Letters, digits, blanks and punctuation as typed on a US keyboard.
    void type(std::string_view text);

    // A click (press, release, click) or a double click (press, release,
    // double click) on a cell; a wheel notch.
    void click(int row, int column);
    void double_click(int row, int column);
    void wheel(int row, int column, PointerAction notch);

    std::deque<std::variant<KeyPress, PointerEvent>> queue;
    ShiftState shift;
    int waits = 0;
};

// Key presses of the PC keyboard, for scripts: what the keys give alone
// (Num Lock off), except where a modifier is named.
namespace pc {
constexpr KeyPress press(PcKey key, PcModifiers mods = {}) { return *bios_key_press(key, mods); }
inline constexpr PcModifiers ALT{.alt = true};
inline constexpr KeyPress enter = press(pc_key::enter);
inline constexpr KeyPress esc = press(pc_key::esc);
inline constexpr KeyPress tab = press(pc_key::tab);
inline constexpr KeyPress backspace = press(pc_key::backspace);
inline constexpr KeyPress up = press(pc_key::up);
inline constexpr KeyPress down = press(pc_key::down);
inline constexpr KeyPress left = press(pc_key::left);
inline constexpr KeyPress right = press(pc_key::right);
inline constexpr KeyPress home = press(pc_key::home);
inline constexpr KeyPress end = press(pc_key::end);
inline constexpr KeyPress page_up = press(pc_key::page_up);
inline constexpr KeyPress page_down = press(pc_key::page_down);
inline constexpr KeyPress grey_minus = press(pc_key::grey_minus);
inline constexpr KeyPress grey_plus = press(pc_key::grey_plus);
inline constexpr KeyPress f1 = press(pc_key::f1);
inline constexpr KeyPress f3 = press(pc_key::f3);
inline constexpr KeyPress f7 = press(pc_key::f7);
inline constexpr KeyPress alt_equals = press(pc_key::equals, ALT);
inline constexpr KeyPress alt_y = press(pc_key::y, ALT);
// A character typed with Alt on the numeric keypad.
constexpr KeyPress alt_keypad(std::uint8_t code) { return {code, 0x00}; }
// A printable character with the scan code of the US-layout key that types it.
KeyPress key(char c);
}  // namespace pc

}  // namespace scrivo
