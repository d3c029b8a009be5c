#pragma once
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "keyboard/key_source.h"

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

// Key presses of the PC keyboard, for scripts.
namespace pc {
inline constexpr KeyPress enter{0x0D, 0x1C};
inline constexpr KeyPress esc{0x1B, 0x01};
inline constexpr KeyPress tab{0x09, 0x0F};
inline constexpr KeyPress backspace{0x08, 0x0E};
inline constexpr KeyPress up{0x00, 0x48};
inline constexpr KeyPress down{0x00, 0x50};
inline constexpr KeyPress left{0x00, 0x4B};
inline constexpr KeyPress right{0x00, 0x4D};
inline constexpr KeyPress home{0x00, 0x47};
inline constexpr KeyPress end{0x00, 0x4F};
inline constexpr KeyPress page_up{0x00, 0x49};
inline constexpr KeyPress page_down{0x00, 0x51};
inline constexpr KeyPress grey_minus{0x2D, 0x4A};
inline constexpr KeyPress grey_plus{0x2B, 0x4E};
inline constexpr KeyPress f1{0x00, 0x3B};
inline constexpr KeyPress f3{0x00, 0x3D};
inline constexpr KeyPress f7{0x00, 0x41};
inline constexpr KeyPress alt_equals{0x00, 0x83};
inline constexpr KeyPress alt_y{0x00, 0x15};
// A character typed with Alt on the numeric keypad.
constexpr KeyPress alt_keypad(std::uint8_t code) { return {code, 0x00}; }
// A printable character with the scan code of its key.
KeyPress key(char c);
}  // namespace pc

}  // namespace scrivo
