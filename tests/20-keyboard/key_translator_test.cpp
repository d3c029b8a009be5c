// The key translator of the window and the web page: physical PC keys, the
// modifiers and the layout's text become the PC key presses the BIOS would
// deliver, and those become the program's KeyCodes. The hosts only name
// their keys (tests/46-window, tests/47-web).
#include "keyboard/key_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/keyboard.h"
#include "tests/support/typed_keys.h"

namespace scrivo {
namespace {

// One key as a window system or a browser reports it: the key down, then any text.
struct Stroke {
    PcKey key;
    PcModifiers mods;
    // Left empty, no text event is sent at all, as for Enter or a function key.
    const char* text = "";
};

using testing::presses_of;
using testing::take_all;
using testing::Typed;

// Each call starts with a new translator, so no half-typed code or pending text leaks from one
// case into the next.
std::vector<KeyPress> typed(std::initializer_list<Stroke> strokes, bool release_alt = false) {
    KeyTranslator t;
    for (const Stroke& s : strokes) {
        // The key goes down before its text arrives, because text takes its scan code from the key
        // that went down before it. The reverse order would leave the text without a key.
        t.key_down(s.key, s.mods);
        if (*s.text) t.text_input(s.text);
    }
    if (release_alt) t.alt_released();
    return presses_of(t);
}

using namespace testing::held;

// Two steps are checked in a row: the translator turns the stroke into a BIOS pair, then
// translate_key turns that pair and the shift state into the program's code. A failure in the
// first comparison points to the translator or the BIOS tables, one in the second alone to the
// program's key map.
TEST(KeyPresses, KeysGiveTheirBiosPairAndTheProgramsKeyCode) {
    struct Case {
        const char* name;
        Stroke stroke;
        KeyPress pair;
        std::uint8_t key_code;
    };
    // Where a layout types text, the character comes from the text and the scan from the key: the
    // e key with é gives 0x82 with e's own scan 0x12. Keys such as the keypad 8 already have their
    // pair when they go down, so their text must add nothing. Up is pressed with Num Lock on to
    // show that the cursor block ignores it, unlike the keypad 8 further down.
    const Case cases[] = {
        {"a", {pc_key::a, none, "a"}, {'a', 0x1E}, 'a'},
        {"Shift-a", {pc_key::a, shift, "A"}, {'A', 0x1E}, 'A'},
        {"Enter", {pc_key::enter, none}, {0x0D, 0x1C}, 0x0A},
        {"keypad Enter", {pc_key::keypad_enter, none}, {0x0D, 0x1C}, 0x0A},
        {"Ctrl-Enter", {pc_key::enter, ctrl}, {0x0A, 0x1C}, 0xF7},
        {"Backspace", {pc_key::backspace, none}, {0x08, 0x0E}, 0x7F},
        {"Ctrl-Backspace", {pc_key::backspace, ctrl}, {0x7F, 0x0E}, 0x93},
        {"Ctrl-H", {pc_key::h, ctrl}, {0x08, 0x23}, 0x08},
        {"Ctrl-W", {pc_key::w, ctrl}, {0x17, 0x11}, 0x17},
        {"Ctrl-M", {pc_key::m, ctrl}, {0x0D, 0x32}, 0x0D},
        {"Ctrl-6", {pc_key::digit_6, ctrl}, {0x1E, 0x07}, 0xE8},
        {"Ctrl-minus", {pc_key::minus, ctrl}, {0x1F, 0x0C}, 0xB8},
        {"Ctrl-2", {pc_key::digit_2, ctrl}, {0x00, 0x03}, 0xBA},
        {"Esc", {pc_key::esc, none}, {0x1B, 0x01}, 0x1B},
        {"Tab", {pc_key::tab, none}, {0x09, 0x0F}, 0x09},
        {"Shift-Tab", {pc_key::tab, shift}, {0x00, 0x0F}, 0xE3},
        {"F1", {pc_key::f1, none}, {0x00, 0x3B}, 0xAA},
        {"Alt-1", {pc_key::digit_1, alt}, {0x00, 0x78}, 0xAA},
        {"F3", {pc_key::f3, none}, {0x00, 0x3D}, 0x82},
        {"F7", {pc_key::f7, none}, {0x00, 0x41}, 0xEB},
        {"Alt-=", {pc_key::equals, alt}, {0x00, 0x83}, 0xEB},
        {"Shift-F10", {pc_key::f10, shift}, {0x00, 0x5D}, 0xE9},
        {"Ctrl-F10", {pc_key::f10, ctrl}, {0x00, 0x67}, 0xE7},
        {"Alt-F4", {pc_key::f4, alt}, {0x00, 0x6B}, 0xF6},
        {"Alt-Y", {pc_key::y, alt}, {0x00, 0x15}, 0xD9},
        {"Up", {pc_key::up, num}, {0x00, 0x48}, 0x17},
        {"PgUp", {pc_key::page_up, none}, {0x00, 0x49}, 0xFA},
        {"PgDn", {pc_key::page_down, none}, {0x00, 0x51}, 0xFB},
        {"End", {pc_key::end, none}, {0x00, 0x4F}, 0x81},
        {"Ctrl-Left", {pc_key::left, ctrl}, {0x00, 0x73}, 0x99},
        {"Ctrl-End", {pc_key::end, ctrl}, {0x00, 0x75}, 0x0B},
        {"Ctrl-PgDn", {pc_key::page_down, ctrl}, {0x00, 0x76}, 0x0C},
        {"Ctrl-Home", {pc_key::home, ctrl}, {0x00, 0x77}, 0xF9},
        {"Ctrl-PgUp", {pc_key::page_up, ctrl}, {0x00, 0x84}, 0x95},
        {"Ctrl-PrtSc", {pc_key::print_screen, ctrl}, {0x00, 0x72}, 0x91},
        {"keypad 8, Num Lock off", {pc_key::keypad_8, none}, {0x00, 0x48}, 0x17},
        {"keypad 8, Num Lock on", {pc_key::keypad_8, num, "8"}, {'8', 0x48}, '8'},
        {"keypad 8, Num Lock on, Shift", {pc_key::keypad_8, num_shift}, {0x00, 0x48}, 0x17},
        {"keypad 8, Num Lock off, Shift", {pc_key::keypad_8, shift, "8"}, {'8', 0x48}, '8'},
        {"keypad 3, Num Lock off", {pc_key::keypad_3, none}, {0x00, 0x51}, 0xFB},
        {"keypad . Num Lock off", {pc_key::keypad_period, none}, {0x00, 0x53}, 0x92},
        {"main-row minus", {pc_key::minus, none, "-"}, {'-', 0x0C}, '-'},
        {"a letter from another layout", {pc_key::e, none, "\xC3\xA9"}, {0x82, 0x12}, 0x82},  // é
        {"the key beside the left Shift", {pc_key::national, none, "<"}, {'<', 0x56}, '<'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto presses = typed({c.stroke});
        // The assertion also guards the reads of presses[0] below, which would be out of bounds on
        // an empty list.
        ASSERT_EQ(presses.size(), 1u) << "one key press, its text not typed twice";
        EXPECT_EQ(presses[0], c.pair);
        // Of the modifiers only Shift and Num Lock go on to translate_key; Ctrl and Alt have
        // already done their work in choosing the pair.
        const ShiftState state{c.stroke.mods.shift, c.stroke.mods.num_lock};
        EXPECT_EQ(translate_key(presses[0], state).code, c.key_code);
    }
}

TEST(KeyPresses, TheGreyKeysFollowNumLockAndShiftAndTheMainRowKeysDoNot) {
    struct Case {
        PcKey key;
        const char* text;
        bool num_lock;
        bool shift;
        std::uint8_t key_code;
    };
    // A grey key gives its character when exactly one of Num Lock and Shift is on, and 0xAD or
    // 0xAB when both or neither are. The last two rows use the same characters from the main row,
    // where the scan code keeps that rule from applying.
    const Case cases[] = {
        {pc_key::grey_minus, "-", false, false, 0xAD}, {pc_key::grey_minus, "-", false, true, '-'},
        {pc_key::grey_minus, "-", true, false, '-'},   {pc_key::grey_minus, "-", true, true, 0xAD},
        {pc_key::grey_plus, "+", false, false, 0xAB},  {pc_key::grey_plus, "+", false, true, '+'},
        {pc_key::grey_plus, "+", true, false, '+'},    {pc_key::grey_plus, "+", true, true, 0xAB},
        {pc_key::minus, "-", false, false, '-'},       {pc_key::equals, "+", false, true, '+'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scan " << int(c.key.scan) << " Num Lock " << c.num_lock << " Shift " << c.shift);
        KeyTranslator t;
        t.key_down((c.key), PcModifiers{.shift = c.shift, .num_lock = c.num_lock});
        t.text_input(c.text);
        // F10 goes down with no modifiers while the grey key is still queued. If the state were
        // read only on taking, grey minus typed with Num Lock on would see {false, false} and come
        // out as 0xAD instead of '-'.
        t.key_down((pc_key::f10), {});  // Shift let go before the program reads the key
        const std::vector<Typed> got = take_all(t);
        // The grey key and F10 make two; a third entry would mean that the grey key's text was
        // queued as well.
        ASSERT_EQ(got.size(), 2u);
        // The key carries the state it was typed in, which the program's grey-key rule reads.
        EXPECT_EQ(got[0].shift, (ShiftState{c.shift, c.num_lock}));
        EXPECT_EQ(translate_key(got[0].press, got[0].shift).code, c.key_code);
    }
}

// Digits build a decimal number, kept modulo 256, and the release of Alt turns it into one press
// with scan 0x00. For 130 that is {0x82, 0x00}; for 321 it is 321 - 256 = 65, or 'A'. A result of
// 0 is still queued as {0x00, 0x00}, and it is get_key that drops such a press later.
TEST(AltKeypad, DigitsTypedWithAltComposeOneCharacterWhenAltIsReleased) {
    struct Case {
        const char* name;
        std::vector<PcKey> digits;
        PcModifiers mods;
        std::vector<KeyPress> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"130 is e acute", {pc_key::keypad_1, pc_key::keypad_3, pc_key::keypad_0}, alt, {{0x82, 0x00}}},
        {"65 is A, Num Lock on", {pc_key::keypad_6, pc_key::keypad_5}, {.alt = true, .num_lock = true}, {{'A', 0x00}}},
        {"7 alone", {pc_key::keypad_7}, alt, {{0x07, 0x00}}},
        {"321 is 65 modulo 256", {pc_key::keypad_3, pc_key::keypad_2, pc_key::keypad_1}, alt, {{'A', 0x00}}},
        {"leading zeros", {pc_key::keypad_0, pc_key::keypad_0, pc_key::keypad_9}, alt, {{0x09, 0x00}}},
        {"256 is 0", {pc_key::keypad_2, pc_key::keypad_5, pc_key::keypad_6}, alt, {{0x00, 0x00}}},
        {"Alt alone composes nothing", {}, alt, {}},
        {"main-row digits are Alt keys, not a code", {pc_key::digit_1, pc_key::digit_2}, alt,
         {{0x00, 0x78}, {0x00, 0x79}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTranslator t;
        for (PcKey d : c.digits) {
            t.key_down((d), c.mods);
            // An empty text event must neither queue a press nor break off the number being built.
            t.text_input("");  // nothing typed while Alt is held
        }
        // Peeking leaves the queue as it is, so the full list can still be compared after the
        // release.
        const bool before_release = t.peek().has_value();
        t.alt_released();
        EXPECT_EQ(presses_of(t), c.expected);
        // Main-row digits are left out of this check by their two expected presses: with Alt held
        // they are keys in their own right and are queued at once.
        if (!c.digits.empty() && c.expected.size() == 1) {
            EXPECT_FALSE(before_release) << "nothing before Alt is up";
        }
    }
}

// The 6 is forgotten when F1 goes down, and the 5 starts a new number, giving {0x05, 0x00}. Had
// the 6 survived, the two digits would have made 65 and typed 'A'. Alt-F1 comes first in the list
// since it is queued on key down, the composed character only on release.
TEST(AltKeypad, AnotherKeyBetweenTheDigitsAbandonsTheCode) {
    KeyTranslator t;
    t.key_down((pc_key::keypad_6), alt);
    t.key_down((pc_key::f1), alt);  // Alt-F1
    t.key_down((pc_key::keypad_5), alt);
    t.alt_released();
    EXPECT_EQ(presses_of(t), (std::vector<KeyPress>{{0x00, 0x68}, {0x05, 0x00}}));
}

TEST(Text, TheLayoutsCharactersArriveInCodePage437OrNotAtAll) {
    struct Case {
        const char* name;
        Stroke stroke;
        std::vector<KeyPress> expected;
    };
    // A character that code page 437 lacks leaves no press at all; the letter printed on a US key
    // is not put in its place. The smiley, byte 0x01, gets scan 0x00 because {0x01, 0x1E} would be
    // Ctrl-A, and the house, byte 0x7F, gets scan 0x00 too. When one text event holds two
    // characters, both carry the scan of the key that typed them.
    const Case cases[] = {
        {"u umlaut", {pc_key::left_bracket, none, "\xC3\xBC"}, {{0x81, 0x1A}}},
        {"n tilde", {pc_key::semicolon, none, "\xC3\xB1"}, {{0xA4, 0x27}}},
        {"pound sign", {pc_key::digit_3, shift, "\xC2\xA3"}, {{0x9C, 0x04}}},
        {"a y on a German layout's z key", {pc_key::z, none, "y"}, {{'y', 0x2C}}},
        {"the euro is not in code page 437", {pc_key::e, none, "\xE2\x82\xAC"}, {}},
        {"the picture of a control byte stays text", {pc_key::a, none, "\xE2\x98\xBA"}, {{0x01, 0x00}}},
        {"the house picture", {pc_key::grave, shift, "\xE2\x8C\x82"}, {{0x7F, 0x00}}},
        {"beta is typed as sharp s", {pc_key::s, none, "\xCE\xB2"}, {{0xE1, 0x1F}}},
        {"an overlong slash is dropped", {pc_key::slash, none, "\xC0\xAF"}, {}},
        {"broken UTF-8 is dropped", {pc_key::a, none, "\xC3"}, {}},
        {"two characters from one key", {pc_key::apostrophe, none, "'a"}, {{'\'', 0x28}, {'a', 0x28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so a press too many fails just like a missing one.
        EXPECT_EQ(typed({c.stroke}), c.expected);
    }
}

TEST(Text, TextWithoutAKeyGetsTheScanCodeOfTheKeyBesideTheLeftShift) {
    KeyTranslator t;
    t.text_input("\xC3\xA9");
    const std::vector<KeyPress> got = presses_of(t);
    ASSERT_EQ(got.size(), 1u);
    // A real scan code is used here and not 0x00, which marks characters composed on the keypad or
    // standing for control bytes.
    EXPECT_EQ(got[0], (KeyPress{0x82, NATIONAL_KEY_SCAN}));
    EXPECT_EQ(translate_key(got[0], {}).key_class, KeyClass::special);
}

// A key has a claim on one text event only. The 'a' uses it up, so the é that follows may not
// borrow scan 0x1E.
TEST(Text, TextAfterAKeysOwnTextIsAnInputMethodsNotThatKeys) {
    KeyTranslator t;
    t.key_down((pc_key::a), none);
    t.text_input("a");
    t.text_input("\xC3\xA9");  // committed later by an input method, with no key down of its own
    EXPECT_EQ(presses_of(t), (std::vector<KeyPress>{{'a', 0x1E}, {0x82, NATIONAL_KEY_SCAN}}));
}

TEST(Text, TextAfterAKeyThatTypesNothingComesFromNoKey) {
    KeyTranslator t;
    t.key_down(pc_key::f1, none);
    // F1 was queued complete on key down and types no text, so the beta is kept but must not get
    // F1's scan 0x3B. The keypad 8 below is the opposite case: its text repeats a character
    // already delivered, and keeping it would type 8 twice.
    t.text_input("\xCE\xB2");  // beta, typed by an input method after F1
    t.key_down(pc_key::keypad_8, num);
    t.text_input("8");  // the keypad digit's own text, already delivered as its pair
    EXPECT_EQ(presses_of(t), (std::vector<KeyPress>{{0x00, 0x3B}, {0xE1, NATIONAL_KEY_SCAN}, {'8', 0x48}}));
}

}  // namespace
}  // namespace scrivo

namespace scrivo {
namespace {

// Everything queued, keys as their presses and pointer events as they are, in order.
std::vector<std::string> queued(KeyTranslator& t) {
    std::vector<std::string> out;
    for (;;) {
        // Peek answers only when a key is at the head of the queue, and take_pointer only when a
        // pointer event is. Asking both in turn therefore lists the two kinds in their true order.
        if (const auto press = t.peek()) {
            // Peek removes nothing; without this call the loop would see the same key for ever.
            t.take();
            out.push_back("key " + std::to_string(press->scan));
        } else if (const auto event = t.take_pointer()) {
            // The action's numeric value is the index, so the names must stay in the order of
            // PointerAction's enumerators.
            constexpr const char* names[] = {"press", "release", "click", "double", "up", "down"};
            out.push_back(std::string(names[static_cast<int>(event->action)]) + " " +
                          std::to_string(event->row) + "," + std::to_string(event->column));
        } else {
            // Neither a key nor a pointer event at the head means that the queue is empty.
            return out;
        }
    }
}

TEST(KeyTranslatorPointer, ClicksComeBetweenTheKeysTheyCameBetween) {
    KeyTranslator t;
    t.key_down(pc_key::down, {});
    t.pointer_pressed(3, 41, 1);
    // A release on the cell of the press queues two events, the release itself and then the click.
    t.pointer_released(3, 41);
    t.key_down(pc_key::up, {});
    // The last argument is the click count: 2 makes the matching release end in a double click
    // instead of a click.
    t.pointer_pressed(3, 41, 2);
    t.pointer_released(3, 41);
    t.wheel(0, 79, PointerAction::wheel_up);
    // Scans are printed in decimal: Down is 0x50, or 80, and Up is 0x48, or 72.
    EXPECT_EQ(queued(t),
              (std::vector<std::string>{"key 80", "press 3,41", "release 3,41", "click 3,41", "key 72",
                                        "press 3,41", "release 3,41", "double 3,41", "up 0,79"}));
}

TEST(KeyTranslatorPointer, NoClickWithoutPressAndReleaseOnOneCellOfTheScreen) {
    KeyTranslator t;
    t.pointer_pressed(3, 41, 1);
    t.pointer_released(3, 42);  // dragged to the next cell
    t.pointer_released(3, 42);  // a release without a press
    // Rows run from 0 to 24 and columns from 0 to 79, so this is the last cell on the screen, and
    // its press still counts.
    t.pointer_pressed(24, 79, 1);
    t.pointer_released(25, 79);  // released off the screen
    t.pointer_pressed(-1, 0, 1);
    // The press before it was off the screen and left no event. This release is reported, but
    // makes no click, neither with that press nor with the one at 24,79.
    t.pointer_released(0, 0);
    // Column 80 is one past the edge, so the wheel event is dropped too.
    t.wheel(0, 80, PointerAction::wheel_down);
    EXPECT_EQ(queued(t), (std::vector<std::string>{"press 3,41", "release 3,42", "release 3,42",
                                                   "press 24,79", "release 0,0"}));
}

TEST(KeyTranslatorPointer, DroppingPointerEventsKeepsTheKeys) {
    KeyTranslator t;
    t.pointer_pressed(3, 41, 1);
    t.key_down(pc_key::down, {});
    t.pointer_released(3, 41);
    // By now the queue holds a press, the Down key, a release and a click; only the key, in the
    // middle, may survive.
    t.drop_pointer_events();
    EXPECT_EQ(queued(t), (std::vector<std::string>{"key 80"}));
    EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace scrivo
