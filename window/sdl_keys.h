#pragma once
#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <optional>

#include "keyboard/host_keys.h"

namespace scrivo::window {

// The PC key of an SDL scancode (a physical key, whatever the layout);
// nothing for keys the PC keyboard lacks.
std::optional<PcKey> pc_key_of(SDL_Scancode scancode);

// Whether the key toggles full screen, the one key the window keeps for
// itself: Alt with the main Enter key, without Ctrl. A PC gives that the pair
// (0x00, 0x1C), which the program ignores; Alt with the keypad's Enter stays
// the program's.
bool toggles_full_screen(const SDL_Keysym& key);

}  // namespace scrivo::window
