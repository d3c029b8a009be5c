#pragma once
#include <optional>
#include <string_view>

#include "keyboard/key_translator.h"

namespace scrivo::web {

struct BrowserKeyRow {
    std::string_view code;  // KeyboardEvent.code: the physical key, whatever the layout
    PcKey pc;
};

// Every physical key of the PC keyboard as a browser names it, and the PC key
// it is. Shift, Ctrl, Alt and the locks have no row: they only change the
// modifiers.
extern const BrowserKeyRow browser_keys[];
extern const int browser_key_count;

// The PC key of a KeyboardEvent.code; nothing for keys the PC keyboard lacks.
std::optional<PcKey> pc_key_of(std::string_view code);

// What a key event carries besides its code and key: the held modifiers
// (KeyboardEvent.shiftKey ... and getModifierState for the rest).
struct BrowserModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool alt_graph = false;  // AltGr types the layout's third character: no Ctrl or Alt for the PC
    bool meta = false;       // the system's own key: its combinations belong to the browser
    bool caps_lock = false;
    bool num_lock = false;
};

// The page's key events become PC key presses, in the order typed, through
// the shared translator (the BIOS step, Alt-keypad composition, the layout's
// text in code page 437).
class BrowserKeys {
public:
    // A keydown event: its code, its key (the layout's character, or a name
    // such as "Enter"), its modifiers. The answer says whether the page keeps
    // the key from the browser (preventDefault): every PC key and Alt, unless
    // the system's own key is held.
    bool key_down(std::string_view code, std::string_view key, BrowserModifiers modifiers);
    // A keyup event; `alt_held` is whether an Alt key is still down after it.
    bool key_up(std::string_view code, bool alt_held);

    KeyTranslator translator;
};

}  // namespace scrivo::web
