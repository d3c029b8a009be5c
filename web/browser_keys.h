#pragma once
#include <optional>
#include <string_view>

#include "keyboard/key_translator.h"

namespace scrivo::web {

// The PC key of a KeyboardEvent.code (the physical key, whatever the
// layout); nothing for keys the PC keyboard lacks.
std::optional<PcKey> pc_key_of(std::string_view code);

// The page's key events become PC key presses, in the order typed, through
// the shared translator (the BIOS step, Alt-keypad composition, the layout's
// text in code page 437).
//
// A keydown event: its code, its key (the layout's character, or a name such
// as "Enter"), its modifiers (KeyboardEvent.shiftKey ... and
// getModifierState for the rest). The answer says whether the page keeps the
// key from the browser (preventDefault): every PC key and Alt, unless the
// system's own key is held.
bool key_down(KeyTranslator& keys, std::string_view code, std::string_view key, PcModifiers modifiers);
// A keyup event; `alt_held` is whether an Alt key is still down after it.
bool key_up(KeyTranslator& keys, std::string_view code, bool alt_held);

}  // namespace scrivo::web
