#pragma once
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "keyboard/key_source.h"
#include "keyboard/pc_keyboard.h"

namespace scrivo {

// Thrown when the program waits for a key after the script has run out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// A scripted queue of key presses with a settable shift state: the keyboard
// back end for tests. Waiting on an empty queue throws ScriptExhausted, so a
// test runs the program until its keys are used up.
class ScriptedKeys final : public KeySource {
public:
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    ShiftState shift_state() override { return shift; }
    void wait_for_key() override;

    void press(KeyPress key) { queue.push_back(key); }
    void press(std::initializer_list<KeyPress> keys) { queue.insert(queue.end(), keys); }
    // Letters, digits, blanks and punctuation as typed on a US keyboard.
    void type(std::string_view text);

    std::deque<KeyPress> queue;
    ShiftState shift;
    int waits = 0;
};

// Key presses of the PC keyboard, for scripts: what the keys give alone
// (Num Lock off), except where a modifier is named.
namespace pc {
constexpr KeyPress press(ScanCode scan, bool extended = false, PcModifiers mods = {}) {
    return *bios_key_press(scan, extended, mods);
}
inline constexpr PcModifiers ALT{.alt = true};
inline constexpr KeyPress enter = press(0x1C);
inline constexpr KeyPress esc = press(0x01);
inline constexpr KeyPress tab = press(0x0F);
inline constexpr KeyPress backspace = press(0x0E);
inline constexpr KeyPress up = press(0x48, true);
inline constexpr KeyPress down = press(0x50, true);
inline constexpr KeyPress left = press(0x4B, true);
inline constexpr KeyPress right = press(0x4D, true);
inline constexpr KeyPress home = press(0x47, true);
inline constexpr KeyPress end = press(0x4F, true);
inline constexpr KeyPress page_up = press(0x49, true);
inline constexpr KeyPress page_down = press(0x51, true);
inline constexpr KeyPress grey_minus = press(0x4A);
inline constexpr KeyPress grey_plus = press(0x4E);
inline constexpr KeyPress f1 = press(0x3B);
inline constexpr KeyPress f3 = press(0x3D);
inline constexpr KeyPress f7 = press(0x41);
inline constexpr KeyPress alt_equals = press(0x0D, false, ALT);
inline constexpr KeyPress alt_y = press(0x15, false, ALT);
// A character typed with Alt on the numeric keypad.
constexpr KeyPress alt_keypad(std::uint8_t code) { return {code, 0x00}; }
// A printable character with the scan code of the US-layout key that types it.
KeyPress key(char c);
}  // namespace pc

}  // namespace scrivo
