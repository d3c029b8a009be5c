#pragma once
#include <cstdint>
#include <optional>

#include "keyboard/key_codes.h"
#include "keyboard/key_source.h"
#include "screen/display.h"

namespace scrivo {

// Translates one key press into its KeyCode and KeyClass. The shift state is
// read only for the grey minus and plus keys.
Key translate_key(KeyPress press, ShiftState shift);

// What a screen reads: a key, or a pointer event for the screen to make sense of.
struct Input {
    Key key;                              // when pointer is empty
    std::optional<PointerEvent> pointer;  // a pointer event in place of a key
};

// The one keyboard operation of all screens.
class Keyboard {
public:
    Keyboard(KeySource& source, Display& display) : source_(source), display_(display) {}

    // Waits for a key press that is not dropped, removes it and translates it.
    // Everything drawn is made visible before the wait.
    Key get_key();
    // As get_key, but a pointer event queued before the next key comes back
    // as it is (get_key drops them).
    Input get_input();
    // Drops KEY_NONE key presses at the head of the queue; tells whether one
    // remains (false while a pointer event is at the head).
    bool key_waiting();
    // Forgets the pointer events queued so far; key presses stay queued.
    void drop_pointer_events() { source_.drop_pointer_events(); }

    std::uint8_t last_key_class = 0;  // 1 ordinary, 0 special

private:
    KeySource& source_;
    Display& display_;
};

}  // namespace scrivo
