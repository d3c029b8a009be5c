// The web page's keyboard: KeyboardEvent.code (the physical key), its key
// value and the modifiers become the PC key presses the BIOS would deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/pc_keyboard.h"
#include "tests/support/typed_keys.h"
#include "web/browser_keys.h"

namespace scrivo {
namespace {

using namespace testing::held;

using Queued = testing::Typed;

// Each element pairs a press with the shift state recorded for it, so a test can check both once
// the page's events have been sent.
std::vector<Queued> queued(KeyTranslator& keys) { return testing::take_all(keys); }

// A page's key events.
struct Page {
    // One translator lives as long as the page, because an Alt code builds up over several events.
    // The table tests make a new Page for each row so that a half-typed code or a queued press
    // cannot reach the next row.
    KeyTranslator keys;
    // The result tells whether the page keeps the key for itself; it does not tell whether a press
    // was queued. Alt alone is kept and yet queues nothing.
    bool key_down(const char* code, const char* key, PcModifiers m) {
        return web::key_down(keys, code, key, m);
    }
    // alt_held describes the keyboard after this release: true while the other Alt is still down,
    // false once none is.
    bool key_up(const char* code, bool alt_held) { return web::key_up(keys, code, alt_held); }
};

TEST(BrowserKeys, EachKeyEventGivesItsBiosPairWithTheShiftStateOfItsMoment) {
    struct Case {
        const char* what;
        const char* code;
        // The browser's key value in UTF-8, which decides the character where the code cannot. The
        // bytes C3 A9 on Digit2 give 0x82, that letter's place in code page 437, with the 2 key's
        // scan 0x03.
        const char* key;
        // Num Lock may be missing here although it is on. Numpad7 with the key value "7" and no
        // modifiers still gives '7' and a state with Num Lock set, while "Home" gives character 0.
        PcModifiers mods;
        // Empty when the event must queue nothing, as for a dead key, a lone Shift or a character
        // outside code page 437. The state beside it is then not compared.
        std::vector<KeyPress> expected;
        ShiftState state{};  // with the single press expected
    };
    // clang-format off
    const Case cases[] = {
        {"a letter",                        "KeyA",           "a",          none,      {{'a', 0x1E}},  {false, false}},
        {"a capital",                       "KeyA",           "A",          shift,     {{'A', 0x1E}},  {true, false}},
        {"Caps Lock: the layout's text",    "KeyA",           "A",          caps,      {{'A', 0x1E}},  {false, false}},
        {"Ctrl with a letter",              "KeyA",           "a",          ctrl,      {{0x01, 0x1E}}, {false, false}},
        {"Alt with a letter: scan only",    "KeyA",           "a",          alt,       {{0x00, 0x1E}}, {false, false}},
        {"Ctrl-2 types NUL",                "Digit2",         "2",          ctrl,      {{0x00, 0x03}}, {false, false}},
        {"Ctrl-Enter",                      "Enter",          "Enter",      ctrl,      {{0x0A, 0x1C}}, {false, false}},
        {"Ctrl-Backspace",                  "Backspace",      "Backspace",  ctrl,      {{0x7F, 0x0E}}, {false, false}},
        {"Shift-Tab",                       "Tab",            "Tab",        shift,     {{0x00, 0x0F}}, {true, false}},
        {"main-row minus",                  "Minus",          "-",          none,      {{'-', 0x0C}},  {false, false}},
        {"grey minus, Num Lock off",        "NumpadSubtract", "-",          none,      {{'-', 0x4A}},  {false, false}},
        {"grey minus, Num Lock on",         "NumpadSubtract", "-",          num,       {{'-', 0x4A}},  {false, true}},
        {"grey plus with Shift",            "NumpadAdd",      "+",          shift,     {{'+', 0x4E}},  {true, false}},
        {"main-row plus",                   "Equal",          "+",          shift,     {{'+', 0x0D}},  {true, false}},
        {"keypad /: its own scan",          "NumpadDivide",   "/",          none,      {{'/', 0xE0}},  {false, false}},
        {"keypad Enter: Enter's scan",      "NumpadEnter",    "Enter",      none,      {{0x0D, 0x1C}}, {false, false}},
        {"keypad 7, Num Lock off",          "Numpad7",        "Home",       none,      {{0x00, 0x47}}, {false, false}},
        {"keypad 7, Num Lock on",           "Numpad7",        "7",          num,       {{'7', 0x47}},  {false, true}},
        {"keypad 7, Num Lock on, Shift",    "Numpad7",        "Home",       num_shift, {{0x00, 0x47}}, {true, true}},
        {"keypad 7, Num Lock unknown",      "Numpad7",        "7",          none,      {{'7', 0x47}},  {false, true}},
        {"Ctrl with keypad 7",              "Numpad7",        "Home",       ctrl,      {{0x00, 0x77}}, {false, false}},
        {"the cursor block's Home",         "Home",           "Home",       num,       {{0x00, 0x47}}, {false, true}},
        {"Up",                              "ArrowUp",        "ArrowUp",    none,      {{0x00, 0x48}}, {false, false}},
        {"Alt-Up",                          "ArrowUp",        "ArrowUp",    alt,       {{0x00, 0x98}}, {false, false}},
        {"Shift-F1",                        "F1",             "F1",         shift,     {{0x00, 0x54}}, {true, false}},
        {"F11",                             "F11",            "F11",        none,      {{0x00, 0x85}}, {false, false}},
        {"Ctrl-PrtSc",                      "PrintScreen",    "PrintScreen", ctrl,     {{0x00, 0x72}}, {false, false}},
        {"a layout's own letter",           "Digit2",         "\xC3\xA9",   none,      {{0x82, 0x03}}, {false, false}},
        {"AltGr types the layout's third",  "KeyQ",           "@",          alt_graph, {{'@', 0x10}},  {false, false}},
        {"a character code page 437 lacks", "KeyE",           "\xE2\x82\xAC", alt_graph, {},           {}},
        {"a dead key types nothing yet",    "BracketLeft",    "Dead",       none,      {},             {}},
        {"text from a key the PC lacks",    "IntlRo",         "\\",         none,      {{'\\', 0x2B}}, {false, false}},
        {"a phone keyboard's text",         "",               "\xC3\xA9",   none,      {{0x82, NATIONAL_KEY_SCAN}}, {false, false}},
        {"the system key's combinations",   "KeyC",           "c",          meta,      {},             {}},
        {"a shift key alone",               "ShiftLeft",      "Shift",      shift,     {},             {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        page.key_down(c.code, c.key, c.mods);
        const std::vector<Queued> got = queued(page.keys);
        // Must stop the test on a mismatch, since the loop below indexes expected by got's size
        // and would read past its end if too many presses came.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The casts to int make the two bytes print as hex numbers; streamed as bytes they
            // could come out as raw characters.
            EXPECT_EQ(got[i].press, c.expected[i])
                << std::hex << int(got[i].press.character) << " " << int(got[i].press.scan);
            EXPECT_EQ(got[i].shift, c.state);
        }
    }
}

// Both rows with the C and W keys carry a modifier, but Ctrl-W is the program's and Meta-C stays
// the browser's. The key value is the same in each row, so the answers differ by code and
// modifiers alone.
TEST(BrowserKeys, ThePageKeepsEveryPcKeyAndAltButNotTheSystemKeysCombinations) {
    struct Case {
        const char* code;
        PcModifiers mods;
        bool kept;
    };
    // clang-format off
    const Case cases[] = {
        {"F5", none, true},           // the browser would reload the page
        {"KeyW", ctrl, true},         // an arrow key here (where the browser lets it through)
        {"Tab", none, true},          // the browser would move the focus
        {"Backspace", none, true},
        {"AltLeft", alt, true},       // the browser would open its menu bar
        {"KeyC", meta, false},        // copy, on systems with a Command key
        {"ShiftLeft", shift, false},
        {"ContextMenu", none, false},
        {"AudioVolumeUp", none, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Page page;
        EXPECT_EQ(page.key_down(c.code, "", c.mods), c.kept) << c.code;
    }
}

// Digits build a decimal number that is cut to one byte: 3, 2, 1 make 321, and 321 - 256 = 65,
// which is 'A'. Likewise 1, 3, 0 make 130, or 0x82, and a leading zero changes nothing.
TEST(BrowserKeys, AltWithKeypadDigitsComposesOneCharacterWhenTheLastAltIsReleased) {
    struct Case {
        const char* what;
        std::vector<const char*> digits;  // keypad keys typed with Alt held
        // Scan 0 marks a character that was composed and so belongs to no key; the A key itself
        // would give 0x1E.
        KeyPress expected;
    };
    // clang-format off
    const Case cases[] = {
        {"A",                     {"Numpad6", "Numpad5"},            {'A', 0x00}},
        {"a code above 0x7F",     {"Numpad1", "Numpad3", "Numpad0"}, {0x82, 0x00}},
        {"modulo 256",            {"Numpad3", "Numpad2", "Numpad1"}, {'A', 0x00}},
        {"a leading zero",        {"Numpad0", "Numpad6", "Numpad5"}, {'A', 0x00}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        EXPECT_TRUE(page.key_down("AltLeft", "Alt", alt));
        // Synthetic events and Num Lock off name the cursor form; the digit is the key's all the same.
        for (const char* d : c.digits) page.key_down(d, "ArrowRight", alt);
        // No press of the right Alt came before this release. With alt_held true the code stays
        // open whichever Alt went up, and the page still keeps the event.
        EXPECT_TRUE(page.key_up("AltRight", true)) << "the other Alt still held";
        EXPECT_FALSE(page.keys.peek());
        // Now no Alt is held, so this release ends the number and queues its character.
        page.key_up("AltLeft", false);
        const std::vector<Queued> got = queued(page.keys);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].press, c.expected);
    }
}

// The digits 6 and 5 would make 65, 'A', if F1 between them did not throw the 6 away.
TEST(BrowserKeys, AnotherKeyAmongTheDigitsAbandonsTheCode) {
    Page page;
    // No event for Alt itself was sent; the alt modifier on the digit is enough to start a code.
    page.key_down("Numpad6", "6", alt);
    // Alt-F1 is queued at once, on key down, which puts it ahead of the composed character that
    // waits for Alt's release.
    page.key_down("F1", "F1", alt);
    // Starts a new number from zero, so the release below yields 0x05.
    page.key_down("Numpad5", "5", alt);
    page.key_up("AltLeft", false);
    const std::vector<Queued> got = queued(page.keys);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].press, (KeyPress{0x00, 0x68})) << "Alt-F1";
    EXPECT_EQ(got[1].press, (KeyPress{0x05, 0x00})) << "only the digit after it";
}

}  // namespace
}  // namespace scrivo
