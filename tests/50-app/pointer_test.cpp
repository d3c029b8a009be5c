// What a click, a double click and a wheel notch mean on each screen. The
// keys are the reference: a click that stands for a key must leave exactly
// the screen that key leaves, and an ignored click must draw nothing at all.
#include <gtest/gtest.h>

#include <functional>

#include "app/list_view.h"
#include "app/menu_line.h"
#include "app/printer_names.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace scrivo {
namespace {

using testing::Harness;
using Script = std::function<void(ScriptedKeys&)>;
constexpr PointerAction UP = PointerAction::wheel_up;
constexpr PointerAction DOWN = PointerAction::wheel_down;

// What a run leaves behind. The tests judge a click by comparing two of these, one from a run with
// the pointer input and one from a run without it or with keys in its place.
struct Outcome {
    bool ended;
    std::string picture;
    int operations;
    int selected;
};

// Runs the list screen from its start (after the banner) with the script's input.
Outcome run_script(const Script& script) {
    // Each run gets a harness of its own, so nothing carries over between the two runs a test
    // compares. The whole script is queued here, before the program reads any of it.
    Harness h;
    script(h.keys);
    // Turns true only when the main loop returns by itself. A script that runs dry throws
    // ScriptExhausted out of the loop instead, and the screen is then read as it stood when the
    // program asked for more input.
    bool ended = false;
    try {
        h.program.screen.put_char(CC_CLEAR);
        run_main_loop(h.program);
        ended = true;
    } catch (const ScriptExhausted&) {
    }
    return {ended, testing::screen_picture(h.display), h.display.operations, h.program.list.selected};
}

Script keys(std::initializer_list<KeyPress> presses) {
    // The presses are copied into a vector because the array behind an initializer_list is gone by
    // the time the script is called.
    return [v = std::vector<KeyPress>(presses)](ScriptedKeys& k) {
        for (KeyPress p : v) k.press(p);
    };
}

Script then(Script first, Script second) {
    // Both scripts are captured by value, as callers pass temporaries. The first queues all its
    // input before the second adds any.
    return [=](ScriptedKeys& k) {
        first(k);
        second(k);
    };
}

Script click(int row, int column) {
    return [=](ScriptedKeys& k) { k.click(row, column); };
}
Script double_click(int row, int column) {
    return [=](ScriptedKeys& k) { k.double_click(row, column); };
}
Script wheel(PointerAction notch) {
    // The notch is put at column 40, in the gap between the list's columns where a click means
    // nothing, so the wheel cases also show that a notch needs no name under it.
    return [=](ScriptedKeys& k) { k.wheel(12, 40, notch); };
}
// Queues one bare event without going through the click helpers, so a test can send a press with
// no release, or the second half of a double click with no first half.
Script lone(PointerAction action, int row, int column) {
    return [=](ScriptedKeys& k) {
        k.queue.push_back(
            PointerEvent{action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
    };
}

const Script none = [](ScriptedKeys&) {};
const Script to_detail = keys({pc::enter});
const Script to_help = keys({pc::key('1')});
// Six Y answers take help from its first page to its last; a page added or removed means changing
// their number.
const Script to_last_help_page =
    keys({pc::key('1'), pc::key('Y'), pc::key('Y'), pc::key('Y'), pc::key('Y'), pc::key('Y'), pc::key('Y')});
const Script searching_ep = keys({pc::key('E'), pc::key('P')});

// The same before script runs twice, once followed by pointer and once by keys, so keys holds only
// what the pointer input replaces and not the way to the screen.
struct StandsFor {
    const char* what;
    Script before;
    Script pointer;
    Script keys;
};

TEST(Pointer, AClickThatStandsForAKeyLeavesTheScreenThatKeyLeaves) {
    // The list shows two entries a row from row 2 on, the left bar in columns 0 to 35 and the
    // right in 41 to 76. So click(3, 41) hits entry 1 * 2 + 1 = 3, which Down (two entries on) and
    // Right (one on) also reach from entry 0.
    const StandsFor cases[] = {
        // The list: a name selects, the selected name or a double click opens, the wheel steps.
        {"a name in the right column selects it", none, click(3, 41), keys({pc::down, pc::right})},
        {"the last column of a bar is the bar's", none, click(2, 76), keys({pc::right})},
        {"a name in the left column", keys({pc::right}), click(5, 0),
         keys({pc::down, pc::down, pc::down, pc::left})},
        {"the selected name opens", none, click(2, 10), keys({pc::enter})},
        {"a second click on the name opens", none, then(click(4, 41), click(4, 41)),
         keys({pc::down, pc::down, pc::right, pc::enter})},
        {"a double click opens", none, double_click(4, 50), keys({pc::down, pc::down, pc::right, pc::enter})},
        {"the wheel steps down a row", none, wheel(DOWN), keys({pc::down})},
        {"and up a row", keys({pc::down, pc::down}), wheel(UP), keys({pc::up})},
        {"past the last row it scrolls as Down does", keys({pc::page_down}), wheel(DOWN), keys({pc::down})},
        {"after Home Home it is Down's end of the list", keys({pc::home, pc::home}), wheel(DOWN),
         keys({pc::down})},
        {"0 Exit's 0", none, click(23, 0), keys({pc::key('0')})},
        {"0 Exit's last letter", none, click(23, 5), keys({pc::key('0')})},
        {"1 Help", none, click(23, 10), keys({pc::key('1')})},
        {"2 Look", none, click(23, 21), keys({pc::key('2')})},
        // The name search: a click ends it as F1 does, then selects the name clicked.
        {"a click on the status line ends a search", searching_ep, click(23, 20), keys({pc::f1})},
        {"a click on a name ends the search and selects it", searching_ep, click(2, 0),
         keys({pc::f1, pc::page_up})},
        {"a double click on a name while searching opens it", searching_ep, double_click(2, 0),
         keys({pc::f1, pc::page_up, pc::enter})},
        {"the wheel while searching is Down", searching_ep, wheel(DOWN), keys({pc::down})},
        // The printer screen: the menu's choices, the wheel steps between printers.
        {"3 Next Printer's 3", to_detail, click(23, 36), keys({pc::key('3')})},
        {"3 Next Printer's last letter", to_detail, click(23, 49), keys({pc::key('3')})},
        {"2 Previous Printer", then(to_detail, keys({pc::down})), click(23, 33), keys({pc::key('2')})},
        {"1 Help from a printer", to_detail, click(23, 8), keys({pc::key('1')})},
        {"0 Exit back to the list", to_detail, click(23, 2), keys({pc::key('0')})},
        {"the wheel down is the next printer", to_detail, wheel(DOWN), keys({pc::down})},
        {"the wheel up is the previous one", then(to_detail, keys({pc::down, pc::down})), wheel(UP),
         keys({pc::up})},
        // Help: Y and either N of "(Y/N) N"; anywhere on the last page's prompt.
        {"Y goes on", to_help, click(23, 47), keys({pc::key('Y')})},
        {"the N in the brackets stops", to_help, click(23, 49), keys({pc::key('N')})},
        {"the default N stops", to_help, click(23, 52), keys({pc::key('N')})},
        {"the last page's prompt at its start", to_last_help_page, click(23, 21), keys({pc::enter})},
        {"and at its end", to_last_help_page, click(23, 56), keys({pc::enter})},
    };
    for (const StandsFor& c : cases) {
        const Outcome clicked = run_script(then(c.before, c.pointer));
        const Outcome typed = run_script(then(c.before, c.keys));
        // A choice that leaves the main loop must leave it in both runs, and one that stays must
        // stay in both. The number of drawing operations is not compared here, since a click may
        // reach the same screen by another way.
        EXPECT_EQ(clicked.ended, typed.ended) << c.what;
        // Checked apart from the picture, so that a right-looking screen cannot hide a wrong
        // selection.
        EXPECT_EQ(clicked.selected, typed.selected) << c.what;
        EXPECT_EQ(clicked.picture, typed.picture) << c.what;
    }
}

struct Ignored {
    const char* what;
    Script before;
    Script pointer;
};

TEST(Pointer, AClickWhereNothingIsMeantDrawsNothing) {
    // Most of these sit just outside something that does react: columns 36, 40 and 77 border the
    // bars, rows 1 and 22 border the list, and column 6 is the semicolon after "0 Exit". A lone
    // double_click on a menu must do nothing because the click before it has already made the
    // choice.
    const Ignored cases[] = {
        {"the gap between the columns", none, click(5, 36)},
        {"the gap's last column", none, click(5, 40)},
        {"right of the right column", none, click(5, 77)},
        {"the title bar", none, click(0, 40)},
        {"the row under the title", none, click(1, 0)},
        {"the row under the list", none, click(22, 0)},
        {"between two menu choices", none, click(23, 6)},
        {"the list's default answer", none, click(23, 24)},
        {"right of the menu", none, click(23, 60)},
        {"the second click of a double click on a menu", none, lone(PointerAction::double_click, 23, 0)},
        {"a press and a release alone", none,
         then(lone(PointerAction::press, 2, 41), lone(PointerAction::release, 2, 41))},
        {"the printer screen's body", to_detail, click(5, 20)},
        {"between its menu choices", to_detail, click(23, 34)},
        {"its default answer", to_detail, click(23, 51)},
        {"a double click's second click on its menu", to_detail, lone(PointerAction::double_click, 23, 0)},
        {"a help page's text", to_help, click(5, 5)},
        {"the slash between Y and N", to_help, click(23, 48)},
        {"the question", to_help, click(23, 30)},
        {"the wheel in help", to_help, wheel(DOWN)},
        {"a double click's second click on Y", to_help, lone(PointerAction::double_click, 23, 47)},
        {"left of the last page's prompt", to_last_help_page, click(23, 20)},
        {"right of it", to_last_help_page, click(23, 57)},
        {"a press while searching", searching_ep, lone(PointerAction::press, 2, 0)},
    };
    for (const Ignored& c : cases) {
        // The baseline stops at the same screen with no pointer input, so any difference in the
        // second run comes from the ignored event alone.
        const Outcome without = run_script(c.before);
        const Outcome with = run_script(then(c.before, c.pointer));
        EXPECT_FALSE(with.ended) << c.what;
        // Equal pictures would also result from drawing the same cells again; the equal count
        // rules that out.
        EXPECT_EQ(with.operations, without.operations) << c.what;
        EXPECT_EQ(with.picture, without.picture) << c.what;
    }
}

TEST(Pointer, ClicksDuringTheBannerAreForgottenAndKeysStay) {
    Harness clicked;
    // All three events are queued before the run starts. Only Down may count, which selects entry
    // 2; had the first click been kept, the selection would have started from entry 3, and the
    // last click would have moved it to entry 1.
    clicked.keys.click(3, 41);
    clicked.keys.press(pc::down);
    clicked.keys.click(2, 41);
    EXPECT_FALSE(clicked.run());
    Harness typed;
    typed.keys.press(pc::down);
    EXPECT_FALSE(typed.run());
    EXPECT_EQ(testing::screen_picture(clicked.display), testing::screen_picture(typed.display));
}

TEST(Pointer, AnIgnoredClickLeavesTheSeveralPrintersMessage) {
    Harness h;
    h.keys.click(22, 0);
    h.run({printers_fitting(builtin_printer_table(), "epson lq"), "epson lq"});
    // The same golden screen serves the opening test that sends no input at all, so the click must
    // leave the message standing where a key would replace it with the menu.
    EXPECT_TRUE(testing::matches_golden(h.display, "list_several_printers_fit"));
}

TEST(Pointer, ListCellsFollowTheVisibleRange) {
    Harness h;
    // The range is set by hand and no screen is drawn: the lookup works from these two fields and
    // the table's size.
    h.program.list.first_visible = 180;
    h.program.list.end_visible = 220;
    const int last = h.program.table.entry_count() - 1;
    // The expected cells below hold only for a table of 203 entries, so the test stops here if the
    // size changes.
    ASSERT_EQ(last, 202);
    EXPECT_EQ(list_entry_at(h.program, 2, 0), 180);
    EXPECT_EQ(list_entry_at(h.program, 2, 41), 181);
    // Row 13 is the twelfth list row: 180 + 11 * 2 = 202. The cell to its right would be 203,
    // which is below end_visible but past the table, and so gives -1.
    EXPECT_EQ(list_entry_at(h.program, 13, 35), 202) << "the last entry, alone on its row";
    EXPECT_EQ(list_entry_at(h.program, 13, 41), -1) << "no entry right of the last";
    EXPECT_EQ(list_entry_at(h.program, 21, 0), -1) << "rows past the last entry";
}

TEST(Pointer, MenuChoicesAreReadFromTheMenuText) {
    // The bold codes take up no column: "0 Exit; " fills columns 0 to 7, which puts the 1 in
    // column 8 although codes precede it.
    constexpr auto menu = text(CC_BOLD_ON, "0", CC_BOLD_OFF, " Exit; ", CC_BOLD_ON, "1", CC_BOLD_OFF,
                               " Help: ", CC_BOLD_ON, "0", CC_BOLD_OFF, CC_LEFT);
    // Checked while compiling, so a wrong answer stops the build. A choice reaches from its digit
    // to the last letter of its word, here columns 0 to 5; the semicolon and the blank after it
    // belong to no choice.
    static_assert(menu_choice_at(menu.data(), 0) == KeyCode{'0'});
    static_assert(menu_choice_at(menu.data(), 5) == KeyCode{'0'});
    static_assert(!menu_choice_at(menu.data(), 6));
    static_assert(!menu_choice_at(menu.data(), 7));
    static_assert(menu_choice_at(menu.data(), 8) == KeyCode{'1'});
    static_assert(menu_choice_at(menu.data(), 13) == KeyCode{'1'});
    static_assert(!menu_choice_at(menu.data(), 14));
    // The default answer is a bold 0 just like the first choice, so a bold digit alone does not
    // make a choice.
    static_assert(!menu_choice_at(menu.data(), 16), "the default answer is no choice");
}

}  // namespace
}  // namespace scrivo
