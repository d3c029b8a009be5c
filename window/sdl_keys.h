#pragma once
#include <SDL_scancode.h>

#include <optional>

#include "keyboard/key_translator.h"

namespace scrivo::window {

struct SdlKeyRow {
    SDL_Scancode sdl;
    PcKey pc;
};

// Every physical key of the PC keyboard as SDL names it (by position, not by
// layout) and the PC key it is. Shift, Ctrl, Alt and the locks have no row:
// they only change the modifiers.
extern const SdlKeyRow sdl_keys[];
extern const int sdl_key_count;

// The PC key of an SDL scancode; nothing for keys the PC keyboard lacks.
std::optional<PcKey> pc_key_of(SDL_Scancode scancode);

}  // namespace scrivo::window
