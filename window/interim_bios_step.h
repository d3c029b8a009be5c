#pragma once
#include "window/key_translator.h"

namespace scrivo::window {

// The BIOS step for the window until the project's one PC keyboard table
// lands in keyboard/: the pairs of the 101/102-key keyboard under Shift,
// Ctrl, Alt, Caps Lock and Num Lock, by rule rather than by table.
std::optional<KeyPress> interim_bios_step(std::uint8_t scan, bool extended, KeyModifiers modifiers);

}  // namespace scrivo::window
