#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "keyboard/key_source.h"

namespace scrivo::window {

// What a physical key does before the BIOS step.
enum class KeyRole : std::uint8_t {
    types,         // main block keys that type a character: the layout decides which one
    keypad_digit,  // keypad 0-9: with Alt held, a digit of a composed character code
    command,       // everything else: the BIOS step alone gives its pair
};

// A physical key of the PC keyboard: its make code (scan code set 1), and
// whether it is the newer twin of a key that comes with the E0 prefix.
struct PcKey {
    std::uint8_t scan;
    bool extended;
    KeyRole role;
};

// The shift keys held and the locks on at a key press.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
};

// The BIOS step: the PC pair of a physical key under the modifiers, or
// nothing when the BIOS delivers none.
using BiosStep = std::optional<KeyPress> (*)(std::uint8_t scan, bool extended, KeyModifiers modifiers);

// A key press with the Shift and Num Lock state of the moment it was typed.
struct QueuedKey {
    KeyPress press;
    ShiftState shift;
};

// Turns a window system's key events into PC key presses, in the order typed:
// - command keys, and any key with Ctrl or Alt held, through the BIOS step;
// - keys that type take their character from the text the layout produces,
//   with the key's own scan code; a character that code page 437 lacks is
//   dropped;
// - Alt held with keypad digits composes the character of that decimal code
//   (modulo 256) with scan code 0, delivered when Alt is released.
class KeyTranslator {
public:
    explicit KeyTranslator(BiosStep bios) : bios_(bios) {}

    void key_down(PcKey key, KeyModifiers modifiers);
    // Either Alt key released (the other not held).
    void alt_released();
    // Text the layout produced (UTF-8), after the key_down of its key.
    void text_input(std::string_view utf8);

    std::deque<QueuedKey> queue;

private:
    void deliver(KeyPress press);

    BiosStep bios_;
    // Whose text comes next: the key just pressed if it types (its scan
    // code), none if its pair was already delivered (the window system's
    // text for it is dropped), or no key at all (an input method).
    enum class NextText : std::uint8_t { typed_key, already_delivered, no_key };
    NextText next_text_ = NextText::no_key;
    std::uint8_t text_scan_ = 0;
    std::optional<unsigned> composed_;  // the Alt-keypad code so far
    ShiftState shift_;                  // as of the last key down
};

// The code page 437 byte of a Unicode character that can be typed: ASCII
// 0x20-0x7E and the characters 0x80-0xFF; nothing for any other.
std::optional<std::uint8_t> cp437_of(char32_t c);

// The PC's scan code of the key beside the left Shift on 102-key keyboards:
// text that arrives without a key of its own (an input method) gets this one.
inline constexpr std::uint8_t NO_KEY_TEXT_SCAN = 0x56;

}  // namespace scrivo::window
