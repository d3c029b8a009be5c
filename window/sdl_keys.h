#pragma once
#include <SDL_scancode.h>

#include <optional>

#include "keyboard/host_keys.h"

namespace scrivo::window {

// The PC key of an SDL scancode (a physical key, whatever the layout);
// nothing for keys the PC keyboard lacks.
std::optional<PcKey> pc_key_of(SDL_Scancode scancode);

}  // namespace scrivo::window
