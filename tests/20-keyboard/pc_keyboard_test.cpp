// The PC keyboard: the BIOS step from a physical key and the shift and lock
// state to the (character, scan) pair.
#include <gtest/gtest.h>

#include <optional>

#include "keyboard/pc_keyboard.h"

namespace scrivo {
namespace {

// Designated initialisers must follow the order in which PcModifiers declares its members, which
// is why CTRL_SHIFT names shift before ctrl. Modifiers not named are off.
constexpr PcModifiers PLAIN{};
constexpr PcModifiers SHIFT{.shift = true};
constexpr PcModifiers CTRL{.ctrl = true};
constexpr PcModifiers ALT{.alt = true};
constexpr PcModifiers CAPS{.caps_lock = true};
constexpr PcModifiers CAPS_SHIFT{.shift = true, .caps_lock = true};
constexpr PcModifiers NUM{.num_lock = true};
constexpr PcModifiers NUM_SHIFT{.shift = true, .num_lock = true};
constexpr PcModifiers NUM_CTRL{.ctrl = true, .num_lock = true};
constexpr PcModifiers NUM_ALT{.alt = true, .num_lock = true};
constexpr PcModifiers CTRL_SHIFT{.shift = true, .ctrl = true};
constexpr PcModifiers ALT_CTRL{.ctrl = true, .alt = true};
// The extended flag separates keys that share a scan code: 0x48 is the keypad 8 without it and Up
// with it, 0x1C is Enter or the keypad Enter, and 0x37 is the keypad * or PrtSc.
constexpr bool EXT = true;
// No press at all is different from a press with character 0x00. Ctrl-1 gives nothing, while
// Ctrl-2 gives {0x00, 0x03}, a real press that the program must receive.
constexpr std::optional<KeyPress> NONE = std::nullopt;

// One physical key under one set of modifiers, with the pair the BIOS step must make of it. When
// several modifiers are held, Alt goes before Ctrl and Ctrl before Shift: Alt-Ctrl-a gives {0x00,
// 0x1E} as Alt-a does, and Ctrl-Shift-z gives 0x1A as Ctrl-z would.
struct BiosCase {
    const char* key;
    // The scan going in is not always the one coming out. F1 is 0x3B, but 0x54 with Shift; the
    // keypad / goes in as 0x35 and comes out with 0xE0, which keeps it apart from the / of the
    // main block.
    ScanCode scan;
    bool extended;
    // Num Lock and Shift cancel out on the keypad digits: 8 comes out when just one of them is on,
    // the cursor key {0x00, 0x48} when both or neither are. Ctrl overrides both, so Ctrl with the
    // keypad 7 is 0x77 even with Num Lock on.
    PcModifiers mods;
    // Alt with a keypad digit expects no press, because KeyTranslator collects those digits into
    // one character. Grey minus expects '-' in each state listed, since the choice between the
    // character and the screen key is left to translate_key.
    std::optional<KeyPress> expected;
};

// clang-format off
const BiosCase bios_cases[] = {
    // Letters: Caps Lock swaps the case, Shift turns it back; Ctrl and Alt ignore it.
    {"a",                        0x1E, false, PLAIN,      KeyPress{'a', 0x1E}},
    {"Shift-a",                  0x1E, false, SHIFT,      KeyPress{'A', 0x1E}},
    {"a, Caps Lock",             0x1E, false, CAPS,       KeyPress{'A', 0x1E}},
    {"Shift-a, Caps Lock",       0x1E, false, CAPS_SHIFT, KeyPress{'a', 0x1E}},
    {"Ctrl-a",                   0x1E, false, CTRL,       KeyPress{0x01, 0x1E}},
    {"Alt-a: scan code only",    0x1E, false, ALT,        KeyPress{0x00, 0x1E}},
    {"Alt-Ctrl-a: Alt wins",     0x1E, false, ALT_CTRL,   KeyPress{0x00, 0x1E}},
    {"Ctrl-Shift-z: Ctrl wins",  0x2C, false, CTRL_SHIFT, KeyPress{0x1A, 0x2C}},
    // Caps Lock leaves digits and punctuation alone.
    {"1, Caps Lock",             0x02, false, CAPS,       KeyPress{'1', 0x02}},
    {"; Caps Lock",              0x27, false, CAPS,       KeyPress{';', 0x27}},
    {"Shift-1",                  0x02, false, SHIFT,      KeyPress{'!', 0x02}},
    {"Ctrl-2: NUL",              0x03, false, CTRL,       KeyPress{0x00, 0x03}},
    {"Ctrl-1: none",             0x02, false, CTRL,       NONE},
    {"Alt-1",                    0x02, false, ALT,        KeyPress{0x00, 0x78}},
    {"Alt-=",                    0x0D, false, ALT,        KeyPress{0x00, 0x83}},
    {"Alt-Space: none",          0x39, false, ALT,        NONE},
    {"key beside left Shift",    0x56, false, PLAIN,      KeyPress{'\\', 0x56}},
    // Enter and its keypad twin.
    {"Enter",                    0x1C, false, PLAIN,      KeyPress{0x0D, 0x1C}},
    {"Ctrl-Enter",               0x1C, false, CTRL,       KeyPress{0x0A, 0x1C}},
    {"Alt-Enter",                0x1C, false, ALT,        KeyPress{0x00, 0x1C}},
    {"keypad Enter",             0x1C, EXT,   PLAIN,      KeyPress{0x0D, 0x1C}},
    {"Alt-keypad Enter",         0x1C, EXT,   ALT,        KeyPress{0x00, 0xA6}},
    {"Ctrl-Backspace",           0x0E, false, CTRL,       KeyPress{0x7F, 0x0E}},
    {"Shift-Tab",                0x0F, false, SHIFT,      KeyPress{0x00, 0x0F}},
    // Function keys: each modifier its own extended code; F11 and F12 apart.
    {"F1",                       0x3B, false, PLAIN,      KeyPress{0x00, 0x3B}},
    {"Shift-F1",                 0x3B, false, SHIFT,      KeyPress{0x00, 0x54}},
    {"Ctrl-F10",                 0x44, false, CTRL,       KeyPress{0x00, 0x67}},
    {"Alt-F10",                  0x44, false, ALT,        KeyPress{0x00, 0x71}},
    {"F11",                      0x57, false, PLAIN,      KeyPress{0x00, 0x85}},
    {"Alt-F12",                  0x58, false, ALT,        KeyPress{0x00, 0x8C}},
    {"PrtSc: none",              0x37, EXT,   PLAIN,      NONE},
    {"Ctrl-PrtSc",               0x37, EXT,   CTRL,       KeyPress{0x00, 0x72}},
    // The keypad digits: Num Lock gives digits, Shift turns it round.
    {"keypad 8, Num Lock off",   0x48, false, PLAIN,      KeyPress{0x00, 0x48}},
    {"keypad 8, Num Lock on",    0x48, false, NUM,        KeyPress{'8', 0x48}},
    {"Shift-keypad 8, Num off",  0x48, false, SHIFT,      KeyPress{'8', 0x48}},
    {"Shift-keypad 8, Num on",   0x48, false, NUM_SHIFT,  KeyPress{0x00, 0x48}},
    {"keypad 5, Num Lock off",   0x4C, false, PLAIN,      KeyPress{0x00, 0x4C}},
    {"keypad ., Num Lock on",    0x53, false, NUM,        KeyPress{'.', 0x53}},
    {"Ctrl-keypad 7 whatever Num", 0x47, false, NUM_CTRL, KeyPress{0x00, 0x77}},
    {"Alt-keypad 7: composes",   0x47, false, NUM_ALT,    NONE},
    // The cursor block ignores Num Lock and Shift; Alt gives its own codes.
    {"Up, Num Lock on",          0x48, EXT,   NUM,        KeyPress{0x00, 0x48}},
    {"Shift-Up, Num Lock on",    0x48, EXT,   NUM_SHIFT,  KeyPress{0x00, 0x48}},
    {"Ctrl-PgDn",                0x51, EXT,   CTRL,       KeyPress{0x00, 0x76}},
    {"Alt-Up",                   0x48, EXT,   ALT,        KeyPress{0x00, 0x98}},
    {"Alt-Del",                  0x53, EXT,   ALT,        KeyPress{0x00, 0xA3}},
    // Grey keys: the same character whatever Num Lock and Shift.
    {"grey -, Num Lock off",     0x4A, false, PLAIN,      KeyPress{'-', 0x4A}},
    {"grey -, Num Lock on, Shift", 0x4A, false, NUM_SHIFT, KeyPress{'-', 0x4A}},
    {"Ctrl-grey +",              0x4E, false, CTRL,       KeyPress{0x00, 0x90}},
    {"Alt-grey +",               0x4E, false, ALT,        KeyPress{0x00, 0x4E}},
    {"keypad *",                 0x37, false, SHIFT,      KeyPress{'*', 0x37}},
    {"keypad /",                 0x35, EXT,   NUM_SHIFT,  KeyPress{'/', 0xE0}},
    {"Alt-keypad /",             0x35, EXT,   ALT,        KeyPress{0x00, 0xA4}},
    {"/ of the main block",      0x35, false, PLAIN,      KeyPress{'/', 0x35}},
    // Keys with no pair, and codes no key has.
    {"left Ctrl",                0x1D, false, PLAIN,      NONE},
    {"Caps Lock",                0x3A, false, PLAIN,      NONE},
    {"extended a",               0x1E, EXT,   PLAIN,      NONE},
    {"break code of Esc",        0x81, false, PLAIN,      NONE},
};
// clang-format on

TEST(PcKeyboard, BiosStepGivesThePairOfEachKeyAndState) {
    for (const BiosCase& c : bios_cases) {
        // Comparing optionals checks both things at once: whether there is a press, and which pair
        // it holds.
        EXPECT_EQ(bios_key_press(c.scan, c.extended, c.mods), c.expected) << c.key;
    }
}

// This is the search in the other direction, from a character to the key that types it, with or
// without Shift: '1' and '!' both lead to scan 0x02.
TEST(PcKeyboard, CharactersFindTheMainBlockKeyThatTypesThem) {
    struct Case {
        std::uint8_t c;
        ScanCode scan;
    };
    // The main block, not the keypad or the key beside the left Shift.
    const Case cases[] = {{'1', 0x02}, {'!', 0x02},  {'*', 0x09}, {'-', 0x0C}, {'+', 0x0D}, {'.', 0x34},
                          {'/', 0x35}, {'\\', 0x2B}, {'Q', 0x10}, {' ', 0x39}, {'~', 0x29}};
    for (const Case& k : cases) {
        const PcKeyRow* row = pc_key_typing(k.c);
        // A null row means that no key was found, so the test has to stop here before the row is
        // read.
        ASSERT_NE(row, nullptr) << k.c;
        EXPECT_EQ(row->scan, k.scan) << k.c;
        // The main block / and the keypad / share scan 0x35, so only this flag shows that the
        // right one was found.
        EXPECT_FALSE(row->extended) << k.c;
    }
    // The table's characters are those of a US layout, and none of its keys types 0x84.
    EXPECT_EQ(pc_key_typing(0x84), nullptr);
    EXPECT_EQ(pc_key_typing(0x0D), nullptr) << "Enter types no printable character";

    // The search for Ctrl combinations gives letters and punctuation, not keys that happen to send
    // the same byte: 0x0A leads to J at 0x24, although Ctrl-Enter at 0x1C sends 0x0A too. Byte
    // 0x00 leads to the 2 key, 0x1C to the backslash and 0x1F to minus.
    const Case controls[] = {{0x00, 0x03}, {0x01, 0x1E}, {0x0A, 0x24}, {0x1C, 0x2B}, {0x1F, 0x0C}};
    for (const Case& k : controls) {
        const PcKeyRow* row = pc_key_with_ctrl(k.c);
        // The byte is printed as a number because a uint8_t streams as a character, and control
        // characters would be unreadable in the message.
        ASSERT_NE(row, nullptr) << int{k.c};
        EXPECT_EQ(row->scan, k.scan) << int{k.c};
    }
}

}  // namespace
}  // namespace scrivo
