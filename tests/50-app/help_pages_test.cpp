// The seven help pages, the answers between them, and the way back to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_pages.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace scrivo {
namespace {

using testing::Harness;
using testing::matches_golden;

// The in-memory display, which also keeps the status line as it stood the
// moment before each full clear: what the user saw as help moved on.
class RecordingDisplay final : public Display {
public:
    void set_cursor(int row, int column) override { screen.set_cursor(row, column); }
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override {
        screen.write_cells(character, attribute, count);
    }
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override {
        if (top == 0 && bottom >= STATUS_ROW) {
            status_before_clear.push_back(screen.text_row(STATUS_ROW));
            status_attributes_before_clear.push_back(screen.attribute_row(STATUS_ROW));
        }
        screen.blank_rect(top, left, bottom, right, attribute);
    }
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override {
        screen.scroll_up(top, left, bottom, right, lines, attribute);
    }
    void beep() override { screen.beep(); }
    void flush() override { screen.flush(); }

    MemoryDisplay screen;
    std::vector<std::string> status_before_clear;
    std::vector<std::string> status_attributes_before_clear;
};

struct HelpRig {
    RecordingDisplay display;
    ScriptedKeys keys;
    FakeClock clock;
    Program program{display, keys, clock, builtin_printer_table()};

    // true when help returned, false when it waited for a key after the script ran out.
    bool run_help() {
        try {
            run_help_pages(program);
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
    int pages_shown() const { return static_cast<int>(display.status_before_clear.size()); }
    const MemoryDisplay& screen() const { return display.screen; }
};

const std::string next_page_prompt = std::string(26, ' ') + "Go on to next page? (Y/N) N";
const std::string next_page_attributes = std::string(26, '.') + std::string(27, 'B') + std::string(27, '.');
const std::string last_page_prompt = std::string(21, ' ') + "Press any key to return to main menu";
const std::string last_page_attributes = std::string(21, '.') + std::string(36, 'B') + std::string(23, '.');

// Answers "y" until the given page (1-7) shows, and leaves help waiting there.
void show_page(HelpRig& rig, int page) {
    for (int k = 1; k < page; ++k) rig.keys.press(pc::key(k % 2 ? 'Y' : 'y'));
    ASSERT_FALSE(rig.run_help()) << "help ended before page " << page;
    ASSERT_EQ(rig.pages_shown(), page);
}

TEST(HelpPages, EachPageAsTheUserSeesItWhileWaitingForTheAnswer) {
    for (int page = 1; page <= 7; ++page) {
        HelpRig rig;
        show_page(rig, page);
        EXPECT_TRUE(matches_golden(rig.screen(), "help_page_" + std::to_string(page)));
    }
}

TEST(HelpPages, PagesKeepToColumns0To78AndRows0To20) {
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        HelpRig rig;
        show_page(rig, page);
        const MemoryDisplay& screen = rig.screen();
        for (int row = 0; row <= WINDOW_BOTTOM; ++row) {
            EXPECT_EQ(screen.at(row, WINDOW_RIGHT), Cell{}) << "column 79 of row " << row;
        }
        // Only page 6 reaches row 20.
        for (int row = page == 6 ? 21 : 20; row <= WINDOW_BOTTOM; ++row) {
            EXPECT_EQ(screen.text_row(row), "") << "row " << row;
        }
        EXPECT_EQ(screen.text_row(STATUS_ROW), page < 7 ? next_page_prompt : last_page_prompt);
        EXPECT_EQ(screen.text_row(24), "");
    }
}

TEST(HelpPages, OnlyYesGoesOnAndAnyOtherKeyEndsHelpAtOnce) {
    struct Case {
        const char* name;
        KeyPress key;
        int page;  // the page the key answers
        bool goes_on;
    };
    const Case cases[] = {
        {"Y", pc::key('Y'), 1, true},
        {"y", pc::key('y'), 1, true},
        {"Y on page 6", pc::key('Y'), 6, true},
        {"N", pc::key('N'), 1, false},
        {"n on page 6", pc::key('n'), 6, false},
        {"Enter", pc::enter, 1, false},
        {"Enter on page 3", pc::enter, 3, false},
        {"Esc", pc::esc, 1, false},
        {"space", pc::key(' '), 1, false},
        {"F3", pc::f3, 1, false},
        {"Down arrow", pc::down, 1, false},
        {"Alt-Y", pc::alt_y, 1, false},
        {"Alt-keypad 0xD9", pc::alt_keypad(0xD9), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpRig rig;
        for (int k = 1; k < c.page; ++k) rig.keys.press(pc::key('y'));
        rig.keys.press(c.key);
        const bool returned = rig.run_help();
        const MemoryDisplay& screen = rig.screen();
        if (c.goes_on) {
            EXPECT_FALSE(returned);
            EXPECT_EQ(rig.pages_shown(), c.page + 1);
            // The echo replaced the bold "N" in the normal attribute just before the next page.
            const std::string echo(1, static_cast<char>(c.key.character));
            EXPECT_EQ(rig.display.status_before_clear.back(), next_page_prompt.substr(0, 52) + echo);
            EXPECT_EQ(rig.display.status_attributes_before_clear.back(),
                      next_page_attributes.substr(0, 52) + std::string(28, '.'));
        } else {
            EXPECT_TRUE(returned);
            EXPECT_EQ(rig.pages_shown(), c.page) << "help stays on the page answered";
            EXPECT_EQ(screen.text_row(STATUS_ROW), next_page_prompt) << "nothing is echoed";
            EXPECT_EQ(screen.attribute_row(STATUS_ROW), next_page_attributes);
            EXPECT_EQ(screen.cursor_row, STATUS_ROW);
            EXPECT_EQ(screen.cursor_column, 0);
            EXPECT_EQ(rig.program.screen.current_attr, 0x07);
            EXPECT_TRUE(rig.keys.queue.empty());
        }
    }
}

TEST(HelpPages, AnyKeyOnTheLastPageEndsHelpAndOnlyYesIsEchoed) {
    struct Case {
        const char* name;
        KeyPress key;
        const char* echo;
    };
    const Case cases[] = {
        {"Y", pc::key('Y'), "Y"}, {"y", pc::key('y'), "y"}, {"N", pc::key('N'), ""},
        {"Enter", pc::enter, ""}, {"Esc", pc::esc, ""},     {"F1", pc::f1, ""},
        {"Alt-Y", pc::alt_y, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpRig rig;
        for (int k = 1; k < 7; ++k) rig.keys.press(pc::key('Y'));
        rig.keys.press(c.key);
        ASSERT_TRUE(rig.run_help());
        const MemoryDisplay& screen = rig.screen();
        EXPECT_EQ(rig.pages_shown(), 7);
        EXPECT_EQ(screen.text_row(3), "     inch.") << "page 7 is still shown";
        EXPECT_EQ(screen.text_row(STATUS_ROW), last_page_prompt + c.echo);
        EXPECT_EQ(screen.attribute_row(STATUS_ROW), last_page_attributes) << "the echo is normal";
        EXPECT_EQ(screen.cursor_row, STATUS_ROW);
        EXPECT_EQ(screen.cursor_column, 0);
        EXPECT_EQ(rig.program.screen.current_attr, 0x07);
        EXPECT_EQ(rig.program.screen.attribute_flags, 0);
    }
}

TEST(HelpPages, EveryCallStartsAtTheFirstPage) {
    HelpRig rig;
    rig.keys.press({pc::key('Y'), pc::key('Y'), pc::key('N')});
    ASSERT_TRUE(rig.run_help());
    ASSERT_EQ(rig.pages_shown(), 3);
    ASSERT_FALSE(rig.run_help());
    EXPECT_EQ(rig.pages_shown(), 4);
    EXPECT_TRUE(matches_golden(rig.screen(), "help_page_1"));
}

TEST(HelpFromList, HelpKeysShowTheFirstPageThenTheListScreenComesBack) {
    const KeyPress help_keys[] = {pc::key('1'), pc::f3};
    for (KeyPress key : help_keys) {
        SCOPED_TRACE(int(key.scan));
        {
            Harness h;
            h.keys.press(key);
            h.run_main_loop_until_keys_run_out();
            EXPECT_TRUE(matches_golden(h.display, "help_page_1"));
        }
        Harness h;
        h.keys.press({key, pc::key('y'), pc::key('N')});
        h.run_main_loop_until_keys_run_out();
        EXPECT_EQ(h.display.text_row(0), std::string(32, ' ') + "SCRIVO Printers");
        EXPECT_EQ(h.display.attribute_row(0), std::string(79, 'R') + ".");
        for (int row = 1; row <= WINDOW_BOTTOM; ++row) {
            EXPECT_EQ(h.display.text_row(row).find("Refer to following table"), std::string::npos)
                << "page 2 is gone from row " << row;
        }
        EXPECT_EQ(h.display.text_row(STATUS_ROW), "0 Exit; 1 Help; 2 Look: 2");
        EXPECT_EQ(h.display.cursor_row, STATUS_ROW);
        EXPECT_EQ(h.display.cursor_column, 24);
    }
}

}  // namespace
}  // namespace scrivo
