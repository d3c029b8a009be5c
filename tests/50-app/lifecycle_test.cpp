// Start-up, the main loop's dispatch and the end of the program.
#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace scrivo {
namespace {

using testing::Harness;

TEST(Startup, BannerStandsAloneOnTheStatusLineForOneSecond) {
    Harness h;
    std::string during_hold;
    std::string hold_attributes;
    h.clock.on_sleep = [&] {
        if (!during_hold.empty()) return;
        for (int r = 0; r < 23; ++r) EXPECT_EQ(h.display.text_row(r), "") << "row " << r;
        during_hold = h.display.text_row(23);
        hold_attributes = h.display.attribute_row(23);
    };
    const auto start = h.clock.time;
    h.run();
    EXPECT_NE(during_hold.find("SCRIVO Printers"), std::string::npos) << during_hold;
    EXPECT_EQ(hold_attributes, std::string(79, 'R') + ".");
    EXPECT_GE(h.clock.time - start, 100);
    EXPECT_LT(h.clock.time - start, 110);
}

TEST(Startup, ThenTitleBarAndMenuWithTheCursorOnTheDefaultAnswer) {
    Harness h;
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.display.text_row(0), std::string(32, ' ') + "SCRIVO Printers");
    EXPECT_EQ(h.display.attribute_row(0), std::string(79, 'R') + ".");
    EXPECT_EQ(h.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
    EXPECT_EQ(h.display.attribute_row(23).substr(0, 26), "B.......B.......B.......B.");
    EXPECT_EQ(h.display.cursor_row, 23);
    EXPECT_EQ(h.display.cursor_column, 24);
    EXPECT_EQ(h.program.screen.current_attr, 0x07) << "reverse video is off after the banner";
}

TEST(Exit, ExitKeysEndWithStatusZeroAndAClearedScreen) {
    const KeyPress exit_keys[] = {pc::key('0'), pc::f7, pc::alt_equals};
    for (KeyPress key : exit_keys) {
        Harness h;
        h.keys.press(key);
        ASSERT_TRUE(h.run()) << "key " << int(key.scan);
        EXPECT_EQ(h.exit_status, 0);
        for (int r = 0; r < 24; ++r) EXPECT_EQ(h.display.text_row(r), "");
        EXPECT_EQ(h.display.cursor_row, 0);
        EXPECT_EQ(h.display.cursor_column, 0);
    }
}

TEST(Exit, OtherKeysDoNotEndTheProgram) {
    Harness h;
    h.keys.press({pc::key(' '), pc::esc, pc::tab, pc::end, pc::f1, pc::backspace, pc::key('1')});
    EXPECT_FALSE(h.run());
}

TEST(LookupKey, FirstMatchingRowOrTheDefault) {
    static constexpr KeyHandler a = [](Program&) {};
    static constexpr KeyHandler b = [](Program&) {};
    static constexpr KeyRow table[] = {{'x', a}, {'x', b}, {KEY_TABLE_END, b}};
    EXPECT_EQ(lookup_key(table, 'x').handler, a);
    EXPECT_TRUE(lookup_key(table, 'x').found);
    EXPECT_FALSE(lookup_key(table, 'y').found);
    EXPECT_EQ(lookup_key(table, 'y').handler, b);
    EXPECT_FALSE(lookup_key(table, 0xFF).found) << "0xFF can never be found";
}

TEST(LookupKey, MainTableHoldsItsRowsInStoredOrder) {
    const KeyCode order[] = {KEY_EXIT,        '0',           '1',           '2',
                             KEY_ENTER,       KEY_HELP,      KEY_UP,        KEY_DOWN,
                             KEY_LEFT,        KEY_RIGHT,     KEY_SCREEN_UP, KEY_PAGE_UP,
                             KEY_SCREEN_DOWN, KEY_PAGE_DOWN, KEY_HOME,      KEY_TABLE_END};
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(main_key_table[i].key, order[i]);
    EXPECT_EQ(main_key_table[15].handler, nullptr);
}

TEST(DelayHundredths, MeasuresTimeModuloAMinute) {
    struct Case {
        std::int64_t start;  // hundredths past the minute
        std::uint16_t n;
        std::int64_t end;
    };
    const Case cases[] = {
        {5990, 100, 6090},  // from 59.90 to 0.90 past the next minute
        {0, 100, 100},
        {1234, 0, 1234},
        {4550, 5999, 10549},
    };
    for (const Case& c : cases) {
        Harness h;
        h.clock.time = c.start;
        delay_hundredths(h.program, c.n);
        EXPECT_EQ(h.clock.time, c.end) << "from " << c.start << " for " << c.n;
    }
}

TEST(DelayHundredths, ZeroReadsTheClockOnceAfterTheStart) {
    Harness h;
    delay_hundredths(h.program, 0);
    EXPECT_EQ(h.clock.readings, 2);
    EXPECT_EQ(h.clock.slept, 0);
}

TEST(DelayHundredths, ShowsWhatWasDrawnBeforeWaiting) {
    Harness h;
    delay_hundredths(h.program, 10);
    EXPECT_EQ(h.display.flushes, 1);
}

}  // namespace
}  // namespace scrivo
