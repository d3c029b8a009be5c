// The printer detail screen: frame, values, word-wrapped notes, the
// limited-support box, stepping between printers and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail_screen.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/test_table.h"

namespace scrivo {
namespace {

using testing::Harness;
using testing::TestPrinter;
using testing::TestRecord;
using testing::TestTable;

// The codes in angle brackets are ordinary text and appear on the screen as written here. The
// blanks after each NL are the layout of the last two lines and have to survive the wrapping.
const char* const ricoh_notes =
    "In order to switch between landscape and portrait modes, the following codes must be "
    "imbedded in Print Format:\n       Landscape - <27><18>D2<32>\n       Portrait  - <27><18>D1<32>";
// Wraps to exactly seven rows, all that the notes area holds. The double blanks after full stops
// stay when they fall inside a row.
const char* const apple_notes =
    "The purpose of the PSHANDSK.PS file is to set the printer to do hardware handshaking.  "
    "The printer must have ROM Rev 2 and be hooked to an IBM with a serial cable to use the "
    "file.  (Check printer status sheet for Rev #).  The file only needs to be run once unless "
    "you change the printer from hardware handshaking.";
// The double blank before PC12I matters: it makes the text from "be" to "PG12I" 49 bytes long, one
// more than a row can draw, so "PG12I" moves to a row of its own.
const char* const ast_notes =
    "To use this definition the following fonts must be downloaded: PC7, PC9,  PC12I, PG7, "
    "PG12, PG12I\nTo use the Landscape definition, download these fonts: LC7, LC9, LC12, LC12I, "
    "LG7, LG12, LG12I\n\n";

TestPrinter printer(std::string name, std::string notes, std::string definition = "Plain Definition") {
    TestRecord record;
    record.notes = std::move(notes);
    record.definition = std::move(definition);
    return {std::move(name), record};
}

// The notes rows (16-22) of a printer's screen, opened from the list.
std::vector<std::string> notes_rows(const std::string& notes) {
    // With a single printer in the table, Enter on the fresh list opens it without any selecting.
    TestTable table({printer("Notes Printer", notes)});
    Harness h(table.table());
    // Keys are queued before the loop starts, and the loop returns when they are used up. As no
    // key here leaves the detail screen, that is what the display still holds.
    h.keys.press(pc::enter);
    h.run_main_loop_until_keys_run_out();
    std::vector<std::string> rows;
    for (int r = 16; r <= 22; ++r) rows.push_back(h.display.text_row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    // Blank rows at the end have been dropped, so the size is the number of rows the notes take; a
    // blank row between two lines would remain and fail the comparison.
    return rows;
}

// Notes are drawn from column 2, so the expected lines get the two blanks here and the cases can
// be written without them.
std::vector<std::string> indented(std::vector<std::string> lines) {
    for (auto& line : lines) line = "  " + line;
    return lines;
}

// The 49 bytes include the blank that ends the line, which leaves 48 to draw. So 48 letters and a
// blank fill a row, but 49 letters without a blank cannot be broken, and the notes stop there.
TEST(DetailNotes, LinesBreakAtBlanksWithin49Bytes) {
    struct Case {
        const char* what;
        std::string notes;
        // Without the indent. An empty list means that all seven rows stay blank.
        std::vector<std::string> rows;
    };
    // clang-format off
    const Case cases[] = {
        {"a 48-byte line ended by the blank after it",
         "In order to get PS in Near Letter Quality, right justification must be turned off",
         {"In order to get PS in Near Letter Quality, right", "justification must be turned off"}},
        {"NL ends a line and keeps the next line's leading blanks", ricoh_notes,
         {"In order to switch between landscape and", "portrait modes, the following codes must be",
          "imbedded in Print Format:", "       Landscape - <27><18>D2<32>",
          "       Portrait  - <27><18>D1<32>"}},
        {"seven lines fill rows 16-22", apple_notes,
         {"The purpose of the PSHANDSK.PS file is to set", "the printer to do hardware handshaking.  The",
          "printer must have ROM Rev 2 and be hooked to an", "IBM with a serial cable to use the file.  (Check",
          "printer status sheet for Rev #).  The file only", "needs to be run once unless you change the",
          "printer from hardware handshaking."}},
        {"an empty line ends the notes", "First line\n\nnever shown", {"First line"}},
        {"notes ending in NL bytes", "PS is not supported on this printer\n\n\n\n\n\n\n\n\n",
         {"PS is not supported on this printer"}},
        {"a single NL shows nothing", "\n", {}},
        {"a leading NL shows nothing", "\nhidden", {}},
        {"49 bytes without a blank end the notes", "short line\n" + std::string(49, 'x') + " more",
         {"short line"}},
        {"48 bytes without a blank then a blank", std::string(48, 'y') + " tail",
         {std::string(48, 'y'), "tail"}},
        {"a line whose only blank is its first byte", "first\n " + std::string(50, 'z'), {"first"}},
        {"leading blanks kept when the line ends at a later blank",
         "x\n   indented words go on " + std::string(30, 'w'), {"x", "   indented words go on", std::string(30, 'w')}},
        {"more than seven lines show the first seven", "1\n2\n3\n4\n5\n6\n7\n8\n9",
         {"1", "2", "3", "4", "5", "6", "7"}},
        {"0x04 counts toward the budget but draws nothing",
         "\x04" "This will print in whatever orientation the previously selected font was in.",
         {"This will print in whatever orientation the", "previously selected font was in."}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(notes_rows(c.notes), indented(c.rows)) << c.what;
    }
}

// The rows end after "must", "PG12,", "PG12I", "these" and the last "LG12I". The empty line from
// the closing NL bytes adds no row.
TEST(DetailNotes, AstTurboLaserNotesTakeFiveRows) {
    const auto rows = notes_rows(ast_notes);
    EXPECT_EQ(rows.size(), 5u);
}

// A table whose printers show every kind of value area.
TestTable stepping_table() {
    // This record fills the areas that the plain one leaves empty, and the plain one has a font
    // that this one lacks. A step in either direction therefore has something old to clear and
    // something new to draw.
    TestRecord limited;
    limited.definition = "*Limited Definition";
    limited.notes = "Notes of the limited printer";
    limited.type = "Laser";
    limited.features = 0x1FFF;
    TestRecord plain;
    plain.definition = "Plain Definition";
    plain.fonts[0] = {"Courier Port", "10"};
    // The limited printer stands at both ends with the plain one between, so two steps take the
    // box away and bring it back.
    return TestTable({{"Aardvark Printer", limited}, {"Beaver Printer", plain}, {"Camel Printer", limited}});
}

// Enter opens the printer selected in the list, and the given keys then go to the detail screen.
// Keys a test queues on the harness before calling this still act on the list.
Harness& open_on(Harness& h, std::initializer_list<KeyPress> keys) {
    h.keys.press(pc::enter);
    h.keys.press(keys);
    h.run_main_loop_until_keys_run_out();
    return h;
}

TEST(DetailScreen, LimitedSupportBoxAndItsRemovalWhenSteppingAway) {
    const TestTable table = stepping_table();
    Harness h(table.table());
    open_on(h, {});
    // The raw bytes are compared to include the frame: 0xBA is code page 437's double vertical
    // line. The 33 bytes are that line, 13 for the label with its blanks and 19 for the
    // definition, star included.
    EXPECT_EQ(h.display.bytes_row(3).substr(0, 33), "\xBA DEFINITION: *Limited Definition");
    const char* box[] = {"Limited Support", "Scrivolante Corporation", "does not guarantee the",
                         "information for this", "printer to be accurate."};
    for (int r = 15; r <= 19; ++r) {
        const std::string row = h.display.bytes_row(r);
        EXPECT_EQ(row.substr(53, std::string(box[r - 15]).size()), box[r - 15]) << "row " << r;
    }
    // Fifteen columns are the length of "Limited Support", the box's heading.
    EXPECT_EQ(h.display.attribute_row(15).substr(53, 15), std::string(15, 'B'));
    EXPECT_TRUE(h.program.detail.limited_box_shown);

    // A second harness replays the opening with one more key, because the screen can be looked at
    // only after the loop has used up its keys.
    Harness stepped(table.table());
    open_on(stepped, {pc::down});
    for (int r = 15; r <= 22; ++r) {
        // Columns 53 to 79, the rest of an 80-column row, so no part of the box may be left
        // behind.
        EXPECT_EQ(stepped.display.bytes_row(r).substr(53), std::string(27, ' ')) << "row " << r;
        // Notes begin at row 16; row 15 belongs to the box but not to them.
        if (r >= 16) {
            EXPECT_EQ(stepped.display.bytes_row(r).substr(2, 49), std::string(49, ' ')) << "row " << r;
        }
    }
    EXPECT_EQ(stepped.display.bytes_row(1).substr(0, 22), "\xBA NAME: Beaver Printer");
    EXPECT_FALSE(stepped.program.detail.limited_box_shown);
    EXPECT_FALSE(stepped.program.detail.notes_shown);
}

// The whole screen is compared as well as the selection, so a needless redraw that altered a
// single cell would fail. The selection must not wrap round either: it stays 0 at the start and 2
// at the end.
TEST(DetailScreen, SteppingPastEitherEndChangesNothing) {
    const TestTable table = stepping_table();
    const std::initializer_list<KeyPress> previous_keys = {pc::up, pc::page_up, pc::key('2')};
    const std::initializer_list<KeyPress> next_keys = {pc::down, pc::page_down, pc::key('3')};
    for (KeyPress key : previous_keys) {
        Harness at_start(table.table());
        open_on(at_start, {});
        const auto before = at_start.display.cells;
        Harness pressed(table.table());
        open_on(pressed, {key});
        EXPECT_EQ(pressed.display.cells, before);
        EXPECT_EQ(pressed.program.list.selected, 0);
    }
    for (KeyPress key : next_keys) {
        Harness at_end(table.table());
        open_on(at_end, {pc::down, pc::down});
        const auto before = at_end.display.cells;
        Harness pressed(table.table());
        // Two steps reach entry 2, the last of three, and the key under test then has nowhere to
        // go.
        open_on(pressed, {pc::down, pc::down, key});
        EXPECT_EQ(pressed.display.cells, before);
        EXPECT_EQ(pressed.program.list.selected, 2);
    }
}

// Stepping goes by way of the plain printer, so it must erase the box and notes and draw them
// again; any remnant would differ from the screen drawn directly.
TEST(DetailScreen, SteppingShowsWhatOpeningAfreshShows) {
    const TestTable table = stepping_table();
    Harness stepped(table.table());
    open_on(stepped, {pc::down, pc::down});
    // Opening "Camel Printer" afresh gives the same screen as stepping to it.
    Harness direct(table.table());
    // In the list Right moves by one entry, so two of them select entry 2, the same printer that
    // two steps reach on the detail screen.
    direct.keys.press({pc::right, pc::right, pc::enter});
    direct.run_main_loop_until_keys_run_out();
    EXPECT_EQ(stepped.display.cells, direct.display.cells);
}

TEST(DetailScreen, KeysAreMatchedByCodeAlone) {
    const TestTable table = stepping_table();
    Harness h(table.table());
    open_on(h, {pc::alt_keypad('3')});  // typed on the keypad: still "Next Printer"
    EXPECT_EQ(h.program.list.selected, 1);
    Harness ignored(table.table());
    open_on(ignored, {pc::left, pc::right, pc::home, pc::end, pc::f1, pc::key('x')});
    EXPECT_EQ(ignored.program.list.selected, 0);
    EXPECT_EQ(ignored.display.text_row(23), "0 Exit; 1 Help; 2 Previous Printer; 3 Next Printer: 0");
    // Column 52 is the answer digit: the prompt before it is 52 characters long, in columns 0 to
    // 51. Ignored keys leave the cursor there.
    EXPECT_EQ(ignored.display.cursor_column, 52);
}

TEST(DetailScreen, ExitEnterAndZeroReturnToTheList) {
    for (KeyPress key : {pc::f7, pc::enter, pc::key('0')}) {
        Harness h;
        open_on(h, {pc::down, key});
        EXPECT_EQ(h.display.text_row(0), std::string(32, ' ') + "SCRIVO Printers");
        EXPECT_EQ(h.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
        EXPECT_EQ(h.program.list.selected, 1);
        // The list has two columns, and entry 1 is the right-hand one of the first list row, row
        // 2, from column 41.
        EXPECT_EQ(h.display.attribute_row(2).substr(41, 36), std::string(36, 'R'))
            << "the printer last shown is highlighted";
        EXPECT_FALSE(h.program.list.redraw_pending);
    }
}

// Entry 40 is the first one past a page of 20 rows by 2, entries 0 to 39. On return the page
// starts at 22, not at the next pair, and the selected printer stands near the middle.
TEST(DetailScreen, ReturnAfterSteppingPastTheVisiblePageScrollsTheList) {
    Harness h;
    for (int k = 0; k < 19; ++k) h.keys.press(pc::down);  // entry 38, on the bottom row
    open_on(h, {pc::down, pc::down, pc::enter});          // step to 40, then back
    const ListState& list = h.program.list;
    EXPECT_EQ(list.selected, 40);
    EXPECT_EQ(list.first_visible, 22);
    EXPECT_EQ(list.end_visible, 62);
    // Entry 40 is 18 after the first visible one, so nine rows below row 2, in the left column.
    EXPECT_EQ(h.display.attribute_row(11).substr(0, 36), std::string(36, 'R'));
    EXPECT_EQ(h.display.text_row(11).substr(0, 13), "Digital LA-50");
}

// Help is called from the second printer, not the one opened from the list, so coming back must
// restore the printer stepped to.
TEST(DetailScreen, HelpShowsThePagesThenTheSamePrinterAgain) {
    const TestTable table = stepping_table();
    for (KeyPress key : {pc::f3, pc::key('1')}) {
        Harness before(table.table());
        open_on(before, {pc::down});
        Harness h(table.table());
        open_on(h, {pc::down, key, pc::key('n')});
        EXPECT_EQ(h.display.cells, before.display.cells);
        EXPECT_EQ(h.program.list.selected, 1);
    }
}

// Printers are found by typing part of the name into the list's search, so the cases do not depend
// on where a record stands in the table.
TEST(DetailScreen, GoldenScreensOfTheCompleteRecords) {
    struct Case {
        const char* golden;
        const char* search;
    };
    const Case cases[] = {
        {"detail_alps_p2000", "alps"},
        {"detail_hp_laserjet_p", "hp laserjet p"},
        {"detail_brother_hr15xl", "brother hr-15"},
        {"detail_dynax_dx15", "dynax dx-15"},
    };
    for (const Case& c : cases) {
        Harness h;
        h.keys.type(c.search);
        h.keys.press(pc::enter);
        h.run_main_loop_until_keys_run_out();
        EXPECT_TRUE(testing::matches_golden(h.display, c.golden)) << c.search;
    }
}

}  // namespace
}  // namespace scrivo
