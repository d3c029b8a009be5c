// The printer list: its page, the highlighted selection, movement, the Home
// prefix and the scroll rule.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/list_view.h"
#include "app/name_search.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/test_table.h"

namespace scrivo {
namespace {

using testing::Harness;
using testing::TestTable;
using Keys = std::vector<KeyPress>;

Keys repeat(KeyPress key, int times) { return Keys(static_cast<std::size_t>(times), key); }

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Starts the list screen and runs the keys through the main loop.
void run_keys(Harness& h, const Keys& keys) {
    for (KeyPress key : keys) h.keys.press(key);
    h.run_main_loop_until_keys_run_out();
}

struct Position {
    int selected;
    int first_visible;
    friend bool operator==(const Position&, const Position&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Position& p) {
        return out << p.selected << ", " << p.first_visible << ".." << p.first_visible + 40;
    }
};

Position position(const Harness& h) {
    EXPECT_EQ(h.program.list.end_visible, h.program.list.first_visible + 40);
    return {h.program.list.selected, h.program.list.first_visible};
}

// Rows 2-21 as they must stand: entries from first on, two to a row, the
// separator between the cells, the rest of a row with a lone left cell blank,
// and the selected entry in reverse video across its whole 36-column cell.
void expect_list_page(const Harness& h, Position p) {
    const PrinterTable& table = h.program.table;
    for (int row = 2; row <= 21; ++row) {
        std::string text(80, ' ');
        std::string attributes(80, '.');
        for (int side = 0; side < 2; ++side) {
            const int i = p.first_visible + 2 * (row - 2) + side;
            if (i >= table.entry_count()) break;
            const int column = side == 0 ? 0 : 41;
            const std::string name = reinterpret_cast<const char*>(table.entry_name(i));
            text.replace(column, name.size(), name);
            if (side == 1) text.replace(36, 3, "  \xB3");
            if (i == p.selected) attributes.replace(column, 36, 36, 'R');
        }
        EXPECT_EQ(h.display.bytes_row(row), text) << "row " << row;
        EXPECT_EQ(h.display.attribute_row(row), attributes) << "row " << row;
    }
}

// Start states and the keys that reach them from start-up.
struct Start {
    Position position;
    Keys keys;
};
const Start at_0{{0, 0}, {}};
const Start at_1{{1, 0}, {pc::right}};
const Start at_38{{38, 0}, repeat(pc::down, 19)};
const Start at_39{{39, 0}, repeat(pc::down, 19) + Keys{pc::right}};
const Start at_22{{22, 22}, repeat(pc::down, 20) + repeat(pc::up, 9)};
const Start at_2{{2, 2}, repeat(pc::down, 20) + repeat(pc::up, 19)};
const Start at_100{{100, 80}, repeat(pc::page_down, 3) + repeat(pc::up, 9)};
const Start at_164{{164, 164}, Keys{pc::home, pc::home, pc::down} + repeat(pc::up, 19)};
const Start at_201{{201, 164}, {pc::home, pc::home, pc::down, pc::left}};
const Start at_202{{202, 164}, {pc::home, pc::home, pc::down}};

TEST(ListStarts, KeysFromStartUpReachEachStartState) {
    for (const Start* s : {&at_0, &at_1, &at_38, &at_39, &at_22, &at_2, &at_100, &at_164, &at_201, &at_202}) {
        Harness h;
        run_keys(h, s->keys);
        EXPECT_EQ(position(h), s->position);
    }
}

struct Example {
    const char* label;
    const Start& start;
    Keys keys;                          // through the main loop
    std::optional<int> search_landing;  // or a name search landing on this entry
    Position result;
    int row;
    int column;
};

void check(const Example& e) {
    SCOPED_TRACE(::testing::Message() << "from " << e.start.position << ": " << e.label);
    Harness h;
    if (e.search_landing) {
        run_keys(h, e.start.keys);
        land_on(h.program, *e.search_landing);
        EXPECT_EQ(h.display.cursor_row, e.row) << "the cursor rests on the selected name";
        EXPECT_EQ(h.display.cursor_column, e.column);
    } else {
        run_keys(h, e.start.keys + e.keys);
    }
    EXPECT_EQ(position(h), e.result);
    EXPECT_EQ(h.display.attribute_row(e.row).substr(e.column, 36), std::string(36, 'R'));
    EXPECT_EQ(h.program.list.home_count, 0);
    expect_list_page(h, e.result);
}

TEST(ListMovement, WorkedExamples) {
    const Example examples[] = {
        {"Down 19 times: no scrolling", at_0, repeat(pc::down, 19), {}, {38, 0}, 21, 0},
        {"Down past the bottom: 22 entries on", at_38, {pc::down}, {}, {40, 22}, 11, 0},
        {"Right past the bottom", at_39, {pc::right}, {}, {40, 22}, 11, 0},
        {"Right, Left: back without scrolling", at_39, {pc::right, pc::left}, {}, {39, 22}, 10, 41},
        {"Up past the top: 20 entries back", at_22, {pc::up}, {}, {20, 2}, 11, 0},
        {"Up past the top, at most to entry 0", at_2, {pc::up}, {}, {0, 0}, 2, 0},
        {"PgDn: bottom row", at_0, repeat(pc::page_down, 1), {}, {38, 0}, 21, 0},
        {"PgDn twice", at_0, repeat(pc::page_down, 2), {}, {78, 40}, 21, 0},
        {"PgDn 3 times", at_0, repeat(pc::page_down, 3), {}, {118, 80}, 21, 0},
        {"PgDn 4 times", at_0, repeat(pc::page_down, 4), {}, {158, 120}, 21, 0},
        {"PgDn 5 times", at_0, repeat(pc::page_down, 5), {}, {198, 160}, 21, 0},
        {"PgDn 6 times: 202 alone on row 21", at_0, repeat(pc::page_down, 6), {}, {202, 164}, 21, 0},
        {"PgDn 7 times: 202 stays", at_0, repeat(pc::page_down, 7), {}, {202, 164}, 21, 0},
        {"Home Home Down", at_100, {pc::home, pc::home, pc::down}, {}, {202, 164}, 21, 0},
        {"Home Home Up", at_100, {pc::home, pc::home, pc::up}, {}, {0, 0}, 2, 0},
        {"Up from the last page's top", at_164, {pc::up}, {}, {162, 144}, 11, 0},
        {"PgUp: top-left cell", at_100, repeat(pc::page_up, 1), {}, {80, 80}, 2, 0},
        {"PgUp twice: a screen up", at_100, repeat(pc::page_up, 2), {}, {40, 40}, 2, 0},
        {"PgUp 3 times", at_100, repeat(pc::page_up, 3), {}, {0, 0}, 2, 0},
        {"PgUp from the top-right cell", at_1, {pc::page_up}, {}, {0, 0}, 2, 0},
        {"PgDn from the bottom-right cell", at_39, {pc::page_down}, {}, {78, 40}, 21, 0},
        {"search lands on 45", at_0, {}, 45, {45, 22}, 13, 41},
        {"search lands on 62", at_0, {}, 62, {62, 24}, 21, 0},
        {"search lands on 150", at_0, {}, 150, {150, 112}, 21, 0},
        {"search lands back on 45", at_202, {}, 45, {45, 44}, 2, 41},
    };
    for (const Example& e : examples) check(e);
}

TEST(ListMovement, MovesStopAtBothEndsOfTheList) {
    const Example examples[] = {
        {"Up on entry 1", at_1, {pc::up}, {}, {0, 0}, 2, 0},
        {"Left on entry 0", at_0, {pc::left}, {}, {0, 0}, 2, 0},
        {"PgUp on entry 0", at_0, {pc::page_up}, {}, {0, 0}, 2, 0},
        {"Down on entry 201", at_201, {pc::down}, {}, {202, 164}, 21, 0},
        {"Right on entry 202", at_202, {pc::right}, {}, {202, 164}, 21, 0},
        {"Down on entry 202", at_202, {pc::down}, {}, {202, 164}, 21, 0},
    };
    for (const Example& e : examples) check(e);
}

TEST(ListMovement, HomePrefixTurnsUpAndDownIntoScreenAndListMoves) {
    struct Case {
        const char* label;
        Keys keys;
        int selected;
    };
    const Case cases[] = {
        {"Up", {pc::up}, 98},
        {"Home Up: top-left cell", {pc::home, pc::up}, 80},
        {"Home Up on the top-left cell: a screen up", {pc::home, pc::up, pc::home, pc::up}, 40},
        {"Home Home Up: entry 0", {pc::home, pc::home, pc::up}, 0},
        {"255 Homes, Up", repeat(pc::home, 255) + Keys{pc::up}, 0},
        {"256 Homes wrap to none, Up", repeat(pc::home, 256) + Keys{pc::up}, 98},
        {"257 Homes, Up", repeat(pc::home, 257) + Keys{pc::up}, 80},
        {"Down", {pc::down}, 102},
        {"Home Down: bottom row", {pc::home, pc::down}, 118},
        {"Home Down on the bottom row: next screen's", {pc::home, pc::down, pc::home, pc::down}, 158},
        {"Home Home Down: last entry", {pc::home, pc::home, pc::down}, 202},
        {"Home Left: a plain step", {pc::home, pc::left}, 99},
        {"Home Right: a plain step", {pc::home, pc::right}, 101},
        {"Home Left Up: the prefix is gone", {pc::home, pc::left, pc::up}, 97},
        {"Home PgUp: as without", {pc::home, pc::page_up}, 80},
        {"Home Home PgUp", {pc::home, pc::home, pc::page_up}, 0},
        {"Home Home PgDn", {pc::home, pc::home, pc::page_down}, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Harness h;
        run_keys(h, at_100.keys + c.keys);
        EXPECT_EQ(h.program.list.selected, c.selected);
        EXPECT_EQ(h.program.list.home_count, 0);
        expect_list_page(h, position(h));
    }
}

TEST(ListMovement, HomePrefixAndPageSurviveHelp) {
    // Esc declines help's first prompt; the list ignores it.
    const Keys to_help_and_back = at_100.keys + Keys{pc::home, pc::f3, pc::esc};
    Harness h;
    run_keys(h, to_help_and_back);
    EXPECT_EQ(position(h), at_100.position);
    EXPECT_EQ(h.program.list.home_count, 1);
    expect_list_page(h, at_100.position);

    Harness then_up;
    run_keys(then_up, to_help_and_back + Keys{pc::up});
    EXPECT_EQ(position(then_up), (Position{80, 80})) << "Up acts as a move to the top-left cell";
}

TEST(ListPage, LastPageBlanksTheRightHalfOfItsBottomRow) {
    Harness h;
    run_keys(h, repeat(pc::page_down, 5));
    ASSERT_EQ(position(h), (Position{198, 160}));
    ASSERT_NE(h.display.text_row(21).find("\u2502  Xerox 4045 (630 Mode)"), std::string::npos)
        << h.display.text_row(21) << ": a right cell stands on row 21 before";

    Harness last;
    run_keys(last, repeat(pc::page_down, 6));
    EXPECT_EQ(last.display.text_row(21), "Xerox 4045 Titan");
    EXPECT_EQ(last.display.text_row(20),
              "Xerox 4045 Century School Book" + std::string(8, ' ') + "\u2502  Xerox 4045 Helvetica");
    EXPECT_EQ(last.display.attribute_row(21), std::string(36, 'R') + std::string(44, '.'));
}

TEST(ListPage, HighlightBarIsAWholeCellWhateverTheNameLength) {
    const TestTable table{std::vector<std::string>{
        "A name of exactly thirty-five bytes",
        "Eight ch",
        "Thirty-four bytes, the longest one",
        "Thirty-six bytes fill the whole cell",  // no padding at all
        "Short one",
    }};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Harness h(table.table());
        run_keys(h, repeat(pc::right, i));
        expect_list_page(h, {i, 0});
    }
}

TEST(ScrollToSelection, RedrawsAVisiblePageOnlyWhenAsked) {
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "redraw pending" : "no redraw pending");
        Harness h;
        run_keys(h, at_100.keys);
        h.program.screen.put_char(CC_CLEAR);
        h.program.list.redraw_pending = pending;
        scroll_to_selection(h.program);
        EXPECT_FALSE(h.program.list.redraw_pending);
        EXPECT_EQ(position(h), at_100.position);
        if (pending) {
            expect_list_page(h, at_100.position);
        } else {
            EXPECT_EQ(h.display.text_row(12), "HP Thinkjet") << "only the selected entry";
            EXPECT_EQ(h.display.text_row(2), "");
        }
    }
}

TEST(ListScreen, FirstPageAfterStartUp) {
    Harness h;
    EXPECT_FALSE(h.run());
    EXPECT_TRUE(testing::matches_golden(h.display, "list_first_page"));
}

}  // namespace
}  // namespace scrivo
