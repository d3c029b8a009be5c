// Terminal keys as PC keys: where what the terminal reports is not simply a
// physical key with its modifiers.
#include <gtest/gtest.h>

#include "terminal/pc_keys.h"

namespace scrivo::term {
namespace {

// Table-driven check of how a terminal key and its modifiers become a character and scan code
// pair. Each row goes through term_key_press once, and the result is compared with the pair the
// row expects. Rows share no state, so their order is free and a new case needs only a new row.
struct TermKeyCase {
    const char* name;
    TermKey key;
    // Rows are filled by position, in the order shift, ctrl, alt; swapping two of these bools
    // would still compile but test another combination.
    bool shift;
    bool ctrl;
    bool alt;
    // Character first, then scan code: keypad 7 gives {'7', 0x47}, and with Shift {0x00, 0x47},
    // the same scan without a character.
    KeyPress expected;
};

// clang-format off
const TermKeyCase term_key_cases[] = {
    {"keypad 7 is the Num Lock form",        TermKey::kp_7,         false, false, false, {'7', 0x47}},
    {"Shift turns a keypad digit round",     TermKey::kp_7,         true,  false, false, {0x00, 0x47}},
    {"Ctrl with a reported digit: nothing",  TermKey::kp_7,         false, true,  false, NO_PRESS},
    {"Alt with a keypad digit composes",     TermKey::kp_7,         false, false, true,  NO_PRESS},
    {"begin stays the cursor form",          TermKey::begin,        true,  false, false, {0x00, 0x4C}},
    {"Ctrl-begin",                           TermKey::begin,        false, true,  false, {0x00, 0x8F}},
    {"keypad = types = whatever Shift",      TermKey::kp_equal,     true,  false, false, {'=', 0x0D}},
    {"Alt-keypad = is Alt-=",                TermKey::kp_equal,     false, false, true,  {0x00, 0x83}},
    {"keypad , types a comma",               TermKey::kp_separator, false, false, false, {',', 0x53}},
    {"Shift-keypad , is Del",                TermKey::kp_separator, true,  false, false, {0x00, 0x53}},
    {"Up is the cursor block's, Alt too",    TermKey::up,           false, false, true,  {0x00, 0x98}},
    {"keypad Enter keeps Enter's scan",      TermKey::kp_enter,     false, false, false, {0x0D, 0x1C}},
    {"Alt-keypad Enter",                     TermKey::kp_enter,     false, false, true,  {0x00, 0xA6}},
    {"PrtSc alone: nothing",                 TermKey::print_screen, false, false, false, NO_PRESS},
};
// clang-format on

TEST(TermKeys, BecomeThePairsOfTheirPcKeys) {
    for (const TermKeyCase& c : term_key_cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row by
        // name.
        EXPECT_EQ(term_key_press(c.key, c.shift, c.ctrl, c.alt), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace scrivo::term
