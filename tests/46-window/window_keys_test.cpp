// The window's keyboard: SDL's physical keys, the modifiers and the layout's
// text become the PC key presses the BIOS would deliver, and those become the
// program's KeyCodes.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/keyboard.h"
#include "window/sdl_keys.h"

namespace scrivo {
namespace {

using namespace window;

// One key as the window system reports it: the key down, then any text.
struct Stroke {
    SDL_Scancode key;
    PcModifiers mods;
    const char* text = "";
};

std::vector<KeyPress> presses_of(const KeyTranslator& t) {
    std::vector<KeyPress> out;
    for (const QueuedKey& k : t.queue) out.push_back(k.press);
    return out;
}

std::vector<KeyPress> typed(std::initializer_list<Stroke> strokes, bool release_alt = false) {
    KeyTranslator t;
    for (const Stroke& s : strokes) {
        const auto key = pc_key_of(s.key);
        EXPECT_TRUE(key) << "no PC key for SDL scancode " << s.key;
        if (!key) continue;
        t.key_down(*key, s.mods);
        if (*s.text) t.text_input(s.text);
    }
    if (release_alt) t.alt_released();
    return presses_of(t);
}

constexpr PcModifiers none{};
constexpr PcModifiers shift{.shift = true};
constexpr PcModifiers ctrl{.ctrl = true};
constexpr PcModifiers alt{.alt = true};
constexpr PcModifiers num{.num_lock = true};
constexpr PcModifiers num_shift{.shift = true, .num_lock = true};

TEST(SdlKeys, PhysicalKeysKnowTheirPcScanCodeAndTwin) {
    struct Case {
        SDL_Scancode sdl;
        PcKey pc;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_MINUS, {0x4A, false}},  // grey minus, not the main row's
        {SDL_SCANCODE_MINUS, {0x0C, false}},
        {SDL_SCANCODE_KP_PLUS, {0x4E, false}},
        {SDL_SCANCODE_EQUALS, {0x0D, false}},
        {SDL_SCANCODE_KP_8, {0x48, false}},
        {SDL_SCANCODE_UP, {0x48, true}},  // the cursor block's twin
        {SDL_SCANCODE_KP_ENTER, {0x1C, true}},
        {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
        {SDL_SCANCODE_NONUSBACKSLASH, {0x56, false}},
        {SDL_SCANCODE_NONUSHASH, {0x2B, false}},  // where an ISO keyboard has the backslash key
        {SDL_SCANCODE_F10, {0x44, false}},
        {SDL_SCANCODE_F11, {0x57, false}},
        {SDL_SCANCODE_PRINTSCREEN, {0x37, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
        EXPECT_EQ(pc_key_of(c.sdl), c.pc);
    }
    for (SDL_Scancode modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                  SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LGUI}) {
        EXPECT_FALSE(pc_key_of(modifier)) << SDL_GetScancodeName(modifier);
    }
}

TEST(SdlKeys, EveryKeyOfThePcKeyboardTableHasAnSdlKey) {
    for (const PcKeyRow& row : pc_keyboard) {
        bool found = false;
        for (int i = 0; i < sdl_key_count; ++i) found |= sdl_keys[i].pc == PcKey{row.scan, row.extended};
        EXPECT_TRUE(found) << "scan " << std::hex << int(row.scan) << (row.extended ? " extended" : "");
    }
}

TEST(KeyPresses, KeysGiveTheirBiosPairAndTheProgramsKeyCode) {
    struct Case {
        const char* name;
        Stroke stroke;
        KeyPress pair;
        std::uint8_t key_code;
    };
    const Case cases[] = {
        {"a", {SDL_SCANCODE_A, none, "a"}, {'a', 0x1E}, 'a'},
        {"Shift-a", {SDL_SCANCODE_A, shift, "A"}, {'A', 0x1E}, 'A'},
        {"Enter", {SDL_SCANCODE_RETURN, none}, {0x0D, 0x1C}, 0x0A},
        {"keypad Enter", {SDL_SCANCODE_KP_ENTER, none}, {0x0D, 0x1C}, 0x0A},
        {"Ctrl-Enter", {SDL_SCANCODE_RETURN, ctrl}, {0x0A, 0x1C}, 0xF7},
        {"Backspace", {SDL_SCANCODE_BACKSPACE, none}, {0x08, 0x0E}, 0x7F},
        {"Ctrl-Backspace", {SDL_SCANCODE_BACKSPACE, ctrl}, {0x7F, 0x0E}, 0x93},
        {"Ctrl-H", {SDL_SCANCODE_H, ctrl}, {0x08, 0x23}, 0x08},
        {"Ctrl-W", {SDL_SCANCODE_W, ctrl}, {0x17, 0x11}, 0x17},
        {"Ctrl-M", {SDL_SCANCODE_M, ctrl}, {0x0D, 0x32}, 0x0D},
        {"Ctrl-6", {SDL_SCANCODE_6, ctrl}, {0x1E, 0x07}, 0xE8},
        {"Ctrl-minus", {SDL_SCANCODE_MINUS, ctrl}, {0x1F, 0x0C}, 0xB8},
        {"Ctrl-2", {SDL_SCANCODE_2, ctrl}, {0x00, 0x03}, 0xBA},
        {"Esc", {SDL_SCANCODE_ESCAPE, none}, {0x1B, 0x01}, 0x1B},
        {"Tab", {SDL_SCANCODE_TAB, none}, {0x09, 0x0F}, 0x09},
        {"Shift-Tab", {SDL_SCANCODE_TAB, shift}, {0x00, 0x0F}, 0xE3},
        {"F1", {SDL_SCANCODE_F1, none}, {0x00, 0x3B}, 0xAA},
        {"Alt-1", {SDL_SCANCODE_1, alt}, {0x00, 0x78}, 0xAA},
        {"F3", {SDL_SCANCODE_F3, none}, {0x00, 0x3D}, 0x82},
        {"F7", {SDL_SCANCODE_F7, none}, {0x00, 0x41}, 0xEB},
        {"Alt-=", {SDL_SCANCODE_EQUALS, alt}, {0x00, 0x83}, 0xEB},
        {"Shift-F10", {SDL_SCANCODE_F10, shift}, {0x00, 0x5D}, 0xE9},
        {"Ctrl-F10", {SDL_SCANCODE_F10, ctrl}, {0x00, 0x67}, 0xE7},
        {"Alt-F4", {SDL_SCANCODE_F4, alt}, {0x00, 0x6B}, 0xF6},
        {"Alt-Y", {SDL_SCANCODE_Y, alt}, {0x00, 0x15}, 0xD9},
        {"Up", {SDL_SCANCODE_UP, num}, {0x00, 0x48}, 0x17},
        {"PgUp", {SDL_SCANCODE_PAGEUP, none}, {0x00, 0x49}, 0xFA},
        {"PgDn", {SDL_SCANCODE_PAGEDOWN, none}, {0x00, 0x51}, 0xFB},
        {"End", {SDL_SCANCODE_END, none}, {0x00, 0x4F}, 0x81},
        {"Ctrl-Left", {SDL_SCANCODE_LEFT, ctrl}, {0x00, 0x73}, 0x99},
        {"Ctrl-End", {SDL_SCANCODE_END, ctrl}, {0x00, 0x75}, 0x0B},
        {"Ctrl-PgDn", {SDL_SCANCODE_PAGEDOWN, ctrl}, {0x00, 0x76}, 0x0C},
        {"Ctrl-Home", {SDL_SCANCODE_HOME, ctrl}, {0x00, 0x77}, 0xF9},
        {"Ctrl-PgUp", {SDL_SCANCODE_PAGEUP, ctrl}, {0x00, 0x84}, 0x95},
        {"Ctrl-PrtSc", {SDL_SCANCODE_PRINTSCREEN, ctrl}, {0x00, 0x72}, 0x91},
        {"keypad 8, Num Lock off", {SDL_SCANCODE_KP_8, none}, {0x00, 0x48}, 0x17},
        {"keypad 8, Num Lock on", {SDL_SCANCODE_KP_8, num, "8"}, {'8', 0x48}, '8'},
        {"keypad 8, Num Lock on, Shift", {SDL_SCANCODE_KP_8, num_shift}, {0x00, 0x48}, 0x17},
        {"keypad 8, Num Lock off, Shift", {SDL_SCANCODE_KP_8, shift, "8"}, {'8', 0x48}, '8'},
        {"keypad 3, Num Lock off", {SDL_SCANCODE_KP_3, none}, {0x00, 0x51}, 0xFB},
        {"keypad . Num Lock off", {SDL_SCANCODE_KP_PERIOD, none}, {0x00, 0x53}, 0x92},
        {"main-row minus", {SDL_SCANCODE_MINUS, none, "-"}, {'-', 0x0C}, '-'},
        {"a letter from another layout", {SDL_SCANCODE_E, none, "\xC3\xA9"}, {0x82, 0x12}, 0x82},  // é
        {"the key beside the left Shift", {SDL_SCANCODE_NONUSBACKSLASH, none, "<"}, {'<', 0x56}, '<'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto presses = typed({c.stroke});
        ASSERT_EQ(presses.size(), 1u) << "one key press, its text not typed twice";
        EXPECT_EQ(presses[0], c.pair);
        const ShiftState state{c.stroke.mods.shift, c.stroke.mods.num_lock};
        EXPECT_EQ(translate_key(presses[0], state).code, c.key_code);
    }
}

TEST(KeyPresses, TheGreyKeysFollowNumLockAndShiftAndTheMainRowKeysDoNot) {
    struct Case {
        SDL_Scancode key;
        const char* text;
        bool num_lock;
        bool shift;
        std::uint8_t key_code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_MINUS, "-", false, false, 0xAD}, {SDL_SCANCODE_KP_MINUS, "-", false, true, '-'},
        {SDL_SCANCODE_KP_MINUS, "-", true, false, '-'},   {SDL_SCANCODE_KP_MINUS, "-", true, true, 0xAD},
        {SDL_SCANCODE_KP_PLUS, "+", false, false, 0xAB},  {SDL_SCANCODE_KP_PLUS, "+", false, true, '+'},
        {SDL_SCANCODE_KP_PLUS, "+", true, false, '+'},    {SDL_SCANCODE_KP_PLUS, "+", true, true, 0xAB},
        {SDL_SCANCODE_MINUS, "-", false, false, '-'},     {SDL_SCANCODE_EQUALS, "+", false, true, '+'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << SDL_GetScancodeName(c.key) << " Num Lock " << c.num_lock << " Shift " << c.shift);
        KeyTranslator t;
        t.key_down(*pc_key_of(c.key), PcModifiers{.shift = c.shift, .num_lock = c.num_lock});
        t.text_input(c.text);
        t.key_down(*pc_key_of(SDL_SCANCODE_F10), {});  // Shift let go before the program reads the key
        ASSERT_EQ(t.queue.size(), 2u);
        // The key carries the state it was typed in, which the program's grey-key rule reads.
        EXPECT_EQ(t.queue[0].shift, (ShiftState{c.shift, c.num_lock}));
        EXPECT_EQ(translate_key(t.queue[0].press, t.queue[0].shift).code, c.key_code);
    }
}

TEST(AltKeypad, DigitsTypedWithAltComposeOneCharacterWhenAltIsReleased) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> digits;
        PcModifiers mods;
        std::vector<KeyPress> expected;
    };
    using S = SDL_Scancode;
    // clang-format off
    const Case cases[] = {
        {"130 is e acute", {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0}, alt, {{0x82, 0x00}}},
        {"65 is A, Num Lock on", {SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_5}, {.alt = true, .num_lock = true}, {{'A', 0x00}}},
        {"7 alone", {SDL_SCANCODE_KP_7}, alt, {{0x07, 0x00}}},
        {"321 is 65 modulo 256", {SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_1}, alt, {{'A', 0x00}}},
        {"leading zeros", {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_9}, alt, {{0x09, 0x00}}},
        {"256 is 0", {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6}, alt, {{0x00, 0x00}}},
        {"Alt alone composes nothing", {}, alt, {}},
        {"main-row digits are Alt keys, not a code", {S(SDL_SCANCODE_1), S(SDL_SCANCODE_2)}, alt,
         {{0x00, 0x78}, {0x00, 0x79}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTranslator t;
        for (SDL_Scancode d : c.digits) {
            t.key_down(*pc_key_of(d), c.mods);
            t.text_input("");  // nothing typed while Alt is held
        }
        const std::size_t before_release = t.queue.size();
        t.alt_released();
        EXPECT_EQ(presses_of(t), c.expected);
        if (!c.digits.empty() && c.expected.size() == 1) {
            EXPECT_EQ(before_release, 0u) << "nothing before Alt is up";
        }
    }
}

TEST(AltKeypad, AnotherKeyBetweenTheDigitsAbandonsTheCode) {
    KeyTranslator t;
    t.key_down(*pc_key_of(SDL_SCANCODE_KP_6), alt);
    t.key_down(*pc_key_of(SDL_SCANCODE_F1), alt);  // Alt-F1
    t.key_down(*pc_key_of(SDL_SCANCODE_KP_5), alt);
    t.alt_released();
    EXPECT_EQ(presses_of(t), (std::vector<KeyPress>{{0x00, 0x68}, {0x05, 0x00}}));
}

TEST(Text, TheLayoutsCharactersArriveInCodePage437OrNotAtAll) {
    struct Case {
        const char* name;
        Stroke stroke;
        std::vector<KeyPress> expected;
    };
    const Case cases[] = {
        {"u umlaut", {SDL_SCANCODE_LEFTBRACKET, none, "\xC3\xBC"}, {{0x81, 0x1A}}},
        {"n tilde", {SDL_SCANCODE_SEMICOLON, none, "\xC3\xB1"}, {{0xA4, 0x27}}},
        {"pound sign", {SDL_SCANCODE_3, shift, "\xC2\xA3"}, {{0x9C, 0x04}}},
        {"a y on a German layout's z key", {SDL_SCANCODE_Z, none, "y"}, {{'y', 0x2C}}},
        {"the euro is not in code page 437", {SDL_SCANCODE_E, none, "\xE2\x82\xAC"}, {}},
        {"a smiley picture is not typed as 0x01", {SDL_SCANCODE_A, none, "\xE2\x98\xBA"}, {}},
        {"broken UTF-8 is dropped", {SDL_SCANCODE_A, none, "\xC3"}, {}},
        {"two characters from one key", {SDL_SCANCODE_APOSTROPHE, none, "'a"}, {{'\'', 0x28}, {'a', 0x28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typed({c.stroke}), c.expected);
    }
}

TEST(Text, TextWithoutAKeyGetsTheScanCodeOfTheKeyBesideTheLeftShift) {
    KeyTranslator t;
    t.text_input("\xC3\xA9");
    ASSERT_EQ(t.queue.size(), 1u);
    EXPECT_EQ(t.queue.front().press, (KeyPress{0x82, NATIONAL_KEY_SCAN}));
    EXPECT_EQ(translate_key(t.queue.front().press, {}).key_class, KeyClass::special);
}

TEST(Text, TextAfterAKeysOwnTextIsAnInputMethodsNotThatKeys) {
    KeyTranslator t;
    t.key_down(*pc_key_of(SDL_SCANCODE_A), none);
    t.text_input("a");
    t.text_input("\xC3\xA9");  // committed later by an input method, with no key down of its own
    EXPECT_EQ(presses_of(t), (std::vector<KeyPress>{{'a', 0x1E}, {0x82, NATIONAL_KEY_SCAN}}));
}

}  // namespace
}  // namespace scrivo
