#pragma once
#include <cstdint>
#include <optional>

#include "keyboard/pointer.h"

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

// The keyboard (and the pointer, where there is one) that a back end
// provides: key presses and pointer events queued in one queue, in the order
// they came. One of the three interfaces a back end implements, with the
// display and the clock: CONTRIBUTING.md, "What a back end implements".
class KeySource {
public:
    virtual ~KeySource() = default;
    // The oldest queued input if it is a key press, without removing it;
    // never blocks.
    virtual std::optional<KeyPress> peek() = 0;
    // Removes and returns the oldest queued key press; only called after peek found one.
    virtual KeyPress take() = 0;
    // Removes and returns the oldest queued input if it is a pointer event.
    // A back end without a pointer keeps the default.
    virtual std::optional<PointerEvent> take_pointer() { return std::nullopt; }
    // Drops every queued pointer event and keeps the key presses: clicks made
    // while nothing could be clicked mean nothing later.
    virtual void drop_pointer_events() {}
    // The shift state at the moment of the call (for a back end that reports it
    // with each key press: the state that came with the last one taken).
    virtual ShiftState shift_state() = 0;
    // Blocks until peek or take_pointer may find something. Costs no CPU while waiting.
    virtual void wait_for_key() = 0;
};

}  // namespace scrivo
