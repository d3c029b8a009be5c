#pragma once
#include <cstdint>
#include <optional>

namespace scrivo {

// One key press in the PC keyboard convention: the character code the key
// produced (code page 437; 0x00 for an extended key) and its scan code (for
// an extended key the PC extended code; 0x00 for a character composed with
// Alt on the numeric keypad).
struct KeyPress {
    std::uint8_t character;
    std::uint8_t scan;
    friend bool operator==(KeyPress, KeyPress) = default;
};

struct ShiftState {
    bool shift = false;  // either Shift key held down
    bool num_lock = true;
    friend bool operator==(ShiftState, ShiftState) = default;
};

// The keyboard that a back end provides: key presses queued in the order
// typed. One of the three interfaces a back end implements, with the display
// and the clock: CONTRIBUTING.md, "What a back end implements".
class KeySource {
public:
    virtual ~KeySource() = default;
    // The oldest queued key press without removing it; never blocks.
    virtual std::optional<KeyPress> peek() = 0;
    // Removes and returns the oldest queued key press; only called after peek found one.
    virtual KeyPress take() = 0;
    // The shift state at the moment of the call (for a back end that reports it
    // with each key press: the state that came with the last one taken).
    virtual ShiftState shift_state() = 0;
    // Blocks until peek may find a key press. Costs no CPU while waiting.
    virtual void wait_for_key() = 0;
};

}  // namespace scrivo
