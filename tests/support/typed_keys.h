#pragma once
// Modifiers by name, and what a key translator has queued taken in order,
// for the tests of the translator and of the hosts that feed it.
#include <vector>

#include "keyboard/key_translator.h"

namespace scrivo::testing {

namespace held {
inline constexpr PcModifiers none{};
inline constexpr PcModifiers shift{.shift = true};
inline constexpr PcModifiers ctrl{.ctrl = true};
inline constexpr PcModifiers alt{.alt = true};
inline constexpr PcModifiers caps{.caps_lock = true};
inline constexpr PcModifiers num{.num_lock = true};
inline constexpr PcModifiers num_shift{.shift = true, .num_lock = true};
inline constexpr PcModifiers alt_graph{.ctrl = true, .alt = true, .alt_graph = true};
inline constexpr PcModifiers meta{.meta = true};
}  // namespace held

struct Typed {
    KeyPress press;
    ShiftState shift;  // the Shift and Num Lock state it was typed in
};

inline std::vector<Typed> take_all(KeyTranslator& keys) {
    std::vector<Typed> out;
    while (keys.peek()) {
        const KeyPress press = keys.take();
        out.push_back({press, keys.taken_shift()});
    }
    return out;
}

inline std::vector<KeyPress> presses_of(KeyTranslator& keys) {
    std::vector<KeyPress> out;
    for (const Typed& k : take_all(keys)) out.push_back(k.press);
    return out;
}

}  // namespace scrivo::testing
