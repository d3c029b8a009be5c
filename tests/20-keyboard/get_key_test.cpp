// Key translation and get_key on the scripted keyboard.
#include <gtest/gtest.h>

#include "keyboard/key_tables.h"
#include "keyboard/keyboard.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"

namespace scrivo {
namespace {

// ShiftState holds Shift first and Num Lock second, so {false, true} is Num Lock on with Shift up.
constexpr ShiftState NUM_ON{false, true};
constexpr ShiftState NUM_ON_SHIFT{true, true};
constexpr ShiftState NUM_OFF{false, false};
constexpr ShiftState NUM_OFF_SHIFT{true, false};
constexpr KeyClass ORD = KeyClass::ordinary;
constexpr KeyClass SPC = KeyClass::special;

// A row feeds one (character, scan) pair and a shift state to translate_key and names the code and
// class that must come back. The key text is only the label printed on failure.
struct TranslationCase {
    const char* key;
    KeyPress press;
    ShiftState shift;
    Key expected;
};

// The scan code decides between keys that share a character. 0x0A becomes 0xF7 with Enter's scan
// 0x1C, KEY_ENTER with J's scan 0x24, and stays 0x0A, class special, with scan 0x00, the mark of a
// composed character. Character 0x00 turns this round: there the scan code alone names the key.
const TranslationCase translation_cases[] = {
    // Common keys.
    {"Esc", {0x1B, 0x01}, NUM_ON, {0x1B, ORD}},
    {"Tab", {0x09, 0x0F}, NUM_ON, {KEY_TAB, ORD}},
    {"Shift-Tab", {0x00, 0x0F}, NUM_ON, {0xE3, ORD}},
    {"Backspace", {0x08, 0x0E}, NUM_ON, {KEY_RUBOUT, ORD}},
    {"Ctrl-Backspace", {0x7F, 0x0E}, NUM_ON, {0x93, ORD}},
    {"Enter", {0x0D, 0x1C}, NUM_ON, {KEY_ENTER, ORD}},
    {"Ctrl-Enter", {0x0A, 0x1C}, NUM_ON, {0xF7, ORD}},
    {"Ctrl-J", {0x0A, 0x24}, NUM_ON, {KEY_ENTER, ORD}},
    {"Ctrl-M", {0x0D, 0x32}, NUM_ON, {0x0D, ORD}},
    {"Ctrl-H", {0x08, 0x23}, NUM_ON, {KEY_HOME, ORD}},
    {"Ctrl-6", {0x1E, 0x07}, NUM_ON, {0xE8, ORD}},
    {"Ctrl-minus, any scan", {0x1F, 0x0C}, NUM_ON, {0xB8, ORD}},
    {"Space", {0x20, 0x39}, NUM_ON, {0x20, ORD}},
    {"letter a", {0x61, 0x1E}, NUM_ON, {0x61, ORD}},
    {"Ctrl-C", {0x03, 0x2E}, NUM_ON, {0x03, ORD}},
    {"Ctrl-W", {0x17, 0x11}, NUM_ON, {KEY_UP, ORD}},
    {"Ctrl-Z", {0x1A, 0x2C}, NUM_ON, {KEY_DOWN, ORD}},
    {"Alt-A", {0x00, 0x1E}, NUM_ON, {0xC1, ORD}},
    {"Alt-Y", {0x00, 0x15}, NUM_ON, {0xD9, ORD}},
    {"F1", {0x00, 0x3B}, NUM_ON, {KEY_CANCEL, ORD}},
    {"Alt-1", {0x00, 0x78}, NUM_ON, {KEY_CANCEL, ORD}},
    {"F3", {0x00, 0x3D}, NUM_ON, {KEY_HELP, ORD}},
    {"F7", {0x00, 0x41}, NUM_ON, {KEY_EXIT, ORD}},
    {"Alt-=", {0x00, 0x83}, NUM_ON, {KEY_EXIT, ORD}},
    {"PgUp", {0x00, 0x49}, NUM_ON, {KEY_PAGE_UP, ORD}},
    {"PgDn", {0x00, 0x51}, NUM_ON, {KEY_PAGE_DOWN, ORD}},
    {"End", {0x00, 0x4F}, NUM_ON, {KEY_END, ORD}},
    {"Ctrl-PgDn is CC_CLEAR's code", {0x00, 0x76}, NUM_ON, {0x0C, ORD}},
    {"extended scan 0x96", {0x00, 0x96}, NUM_ON, {KEY_SCREEN_DOWN, ORD}},
    // Grey minus and plus: numeric when Num Lock and Shift differ.
    {"grey minus, Num Lock off", {0x2D, 0x4A}, NUM_OFF, {KEY_SCREEN_UP, ORD}},
    {"grey minus, Num Lock off, Shift", {0x2D, 0x4A}, NUM_OFF_SHIFT, {'-', ORD}},
    {"grey minus, Num Lock on", {0x2D, 0x4A}, NUM_ON, {'-', ORD}},
    {"grey minus, Num Lock on, Shift", {0x2D, 0x4A}, NUM_ON_SHIFT, {KEY_SCREEN_UP, ORD}},
    {"grey plus, Num Lock off", {0x2B, 0x4E}, NUM_OFF, {KEY_SCREEN_DOWN, ORD}},
    {"grey plus, Num Lock off, Shift", {0x2B, 0x4E}, NUM_OFF_SHIFT, {'+', ORD}},
    {"grey plus, Num Lock on", {0x2B, 0x4E}, NUM_ON, {'+', ORD}},
    {"grey plus, Num Lock on, Shift", {0x2B, 0x4E}, NUM_ON_SHIFT, {KEY_SCREEN_DOWN, ORD}},
    {"main-row minus", {0x2D, 0x0C}, NUM_OFF, {'-', ORD}},
    {"main-row equals", {0x3D, 0x0D}, NUM_OFF, {'=', ORD}},
    // Characters composed with Alt on the keypad.
    {"Alt+keypad 130", {0x82, 0x00}, NUM_ON, {0x82, SPC}},
    {"Alt+keypad 65", {0x41, 0x00}, NUM_ON, {0x41, ORD}},
    {"Alt+keypad 7", {0x07, 0x00}, NUM_ON, {0x07, SPC}},
    {"Alt+keypad 127", {0x7F, 0x00}, NUM_ON, {0x7F, SPC}},
    {"Alt+keypad 10", {0x0A, 0x00}, NUM_ON, {0x0A, SPC}},
    {"Alt+keypad 255", {0xFF, 0x00}, NUM_ON, {0xFF, SPC}},
    // National layouts.
    {"e acute", {0x82, 0x12}, NUM_ON, {0x82, SPC}},
    {"0x7F with a scan other than Backspace's", {0x7F, 0x35}, NUM_ON, {0x7F, SPC}},
};

TEST(TranslateKey, EveryCase) {
    for (const TranslationCase& c : translation_cases) {
        // Key equality covers the class as well as the code, which is what tells Backspace (0x7F,
        // ordinary) from a typed 0x7F (special).
        EXPECT_EQ(translate_key(c.press, c.shift), c.expected) << c.key;
    }
}

// With character 0x00 the scan code is looked up in the key map, so a scan beyond it has to come
// back as KEY_NONE and not as whatever lies behind the table.
TEST(TranslateKey, ExtendedKeysOutsideTheMapAreDropped) {
    EXPECT_EQ(translate_key({0x00, 0xB8}, NUM_ON).code, KEY_NONE);
    EXPECT_EQ(translate_key({0x00, 0xFF}, NUM_ON).code, KEY_NONE);
}

TEST(TranslateKey, ElevenCodesComeFromTwoNamedKeysEach) {
    // scan codes 0x03-0x84 are the named keys
    int shared = 0;
    for (int code = 0; code < 0xFF; ++code) {
        int keys = 0;
        // The comparison adds 0 or 1. For KEY_CANCEL it is true at scan 0x3B (F1) and at 0x78
        // (Alt-1), so that code ends with two keys and counts as shared.
        for (int scan = 0x03; scan <= 0x84; ++scan) keys += extended_key_map[scan] == code;
        shared += keys == 2;
        // A code with three keys would slip past the count of pairs above, so it is caught here.
        EXPECT_LE(keys, 2) << std::hex << code;
    }
    EXPECT_EQ(shared, 11);
}

// The keyboard works on the same display and keys the tests hold, so both are declared before it:
// members are built in that order. Each test gets a new fixture, so the queue and the counters
// start afresh.
class GetKeyTest : public ::testing::Test {
protected:
    MemoryDisplay display;
    ScriptedKeys keys;
    Keyboard keyboard{keys, display};
};

TEST_F(GetKeyTest, DroppedKeysNeverEndTheWaitAndOrderIsKept) {
    // The first get_key passes over three dropped presses to reach 'a', the second passes over one
    // to reach F3. The queue never runs dry on the way, so no wait is counted.
    keys.press({{0x00, 0x1C}, {0x00, 0x4C}, {0x00, 0x00}, pc::key('a'), {0x00, 0x4C}, pc::f3});
    EXPECT_EQ(keyboard.get_key(), (Key{'a', ORD}));
    EXPECT_EQ(keyboard.get_key(), (Key{KEY_HELP, ORD}));
    EXPECT_TRUE(keys.queue.empty());
    EXPECT_EQ(keys.waits, 0);
}

TEST_F(GetKeyTest, KeyWaitingDropsOnlyTheHeadsThatAreDropped) {
    keys.press({{0x00, 0x4A}, pc::key('b'), {0x00, 0x4A}});
    EXPECT_TRUE(keyboard.key_waiting());
    // The dropped head is gone, but 'b' and the press behind it remain: looking must not take a
    // usable key, nor search beyond it.
    EXPECT_EQ(keys.queue.size(), 2u);
    keyboard.get_key();
    EXPECT_FALSE(keyboard.key_waiting());
    EXPECT_TRUE(keys.queue.empty());
}

TEST_F(GetKeyTest, PointerEventsComeInTheirPlaceAmongTheKeysAndGetKeySkipsThem) {
    // The action comes first here and last in keys.wheel; 3 is the row and 4 the column.
    const PointerEvent wheel{PointerAction::wheel_down, 3, 4};
    keys.press({0x00, 0x4C});  // dropped: no key of the program
    keys.wheel(3, 4, PointerAction::wheel_down);
    keys.press(pc::key('a'));
    keys.wheel(3, 4, PointerAction::wheel_down);
    keys.press(pc::f3);
    Input first = keyboard.get_input();
    EXPECT_EQ(first.pointer, wheel);
    first = keyboard.get_input();
    // An Input without a pointer event carries a key, so this is settled before the key is read.
    EXPECT_FALSE(first.pointer);
    EXPECT_EQ(first.key, (Key{'a', ORD}));
    EXPECT_EQ(keyboard.get_key(), (Key{KEY_HELP, ORD})) << "the wheel notch before F3 is passed over";
    EXPECT_EQ(keys.waits, 0);
}

TEST_F(GetKeyTest, WaitsOnlyAfterFlushingTheDisplay) {
    // With nothing queued get_key has to wait, and the script answers that wait with an exception,
    // which keeps the test from hanging.
    EXPECT_THROW(keyboard.get_key(), ScriptExhausted);
    EXPECT_EQ(display.flushes, 1);
    EXPECT_EQ(keys.waits, 1);
}

// The Keyboard asks for the shift state at the moment of taking: Num Lock on would have given '-'.
// KeyTranslator differs, storing the state with each queued key.
TEST_F(GetKeyTest, ShiftStateIsReadWhenTheKeyIsTaken) {
    keys.shift = NUM_ON;
    keys.press(pc::grey_minus);  // typed with Num Lock on...
    keys.shift = NUM_OFF;        // ...taken after it was switched off
    EXPECT_EQ(keyboard.get_key().code, KEY_SCREEN_UP);
}

TEST_F(GetKeyTest, LastKeyClassFollowsEveryKey) {
    keys.press({pc::alt_keypad(0x84), pc::key('x')});
    keyboard.get_key();
    // Class 0 is special and 1 is ordinary; the field is overwritten by the next key, so it must
    // be read before another get_key.
    EXPECT_EQ(keyboard.last_key_class, 0);
    keyboard.get_key();
    EXPECT_EQ(keyboard.last_key_class, 1);
}

}  // namespace
}  // namespace scrivo
