#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"
#include "keyboard/key_source.h"
#include "screen/display.h"

namespace scrivo {

// Translates one key press into its KeyCode and KeyClass. The shift state is
// read only for the grey minus and plus keys.
Key translate_key(KeyPress press, ShiftState shift);

// The one keyboard operation of all screens.
class Keyboard {
public:
    Keyboard(KeySource& source, Display& display) : source_(source), display_(display) {}

    // Waits for a key press that is not dropped, removes it and translates it.
    // Everything drawn is made visible before the wait.
    Key get_key();
    // Drops KEY_NONE key presses at the head of the queue; tells whether one remains.
    bool key_waiting();

    std::uint8_t last_key_class = 0;  // 1 ordinary, 0 special

private:
    KeySource& source_;
    Display& display_;
};

}  // namespace scrivo
