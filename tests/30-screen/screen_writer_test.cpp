// The screen writer on the in-memory display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/memory_display.h"
#include "screen/layout_text.h"
#include "screen/screen_writer.h"

namespace scrivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A cell position, row first. The bytes after CC_AT go the other way round, column first, and go()
// does the swap.
struct Position {
    int row;
    int column;
    friend bool operator==(Position, Position) = default;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Position; without it a failed comparison would show raw bytes.
std::ostream& operator<<(std::ostream& out, Position p) {
    return out << "(" << p.row << "," << p.column << ")";
}

// gtest builds a fresh fixture for each TEST_F, so no style, cursor or half-read sequence carries
// over from one test to the next.
class ScreenWriterTest : public ::testing::Test {
protected:
    // The bytes go in one at a time, so a sequence such as CC_AT, column, row relies on the parse
    // state the writer keeps between calls.
    void send(const Bytes& bytes) {
        for (std::uint8_t b : bytes) writer.put_char(b);
    }
    void send(const std::string& s) {
        for (char c : s) writer.put_char(static_cast<std::uint8_t>(c));
    }
    void go(int row, int column) { send(Bytes{CC_AT, at_position(column), at_position(row)}); }
    Position cursor() const { return {writer.cursor_row, writer.cursor_column}; }
    Position display_cursor() const { return {display.cursor_row, display.cursor_column}; }
    // Marks every row with its own letter, so moves and scrolls show.
    void fill_rows() {
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            // The rows go straight to the display, past the writer, whose own cursor and style
            // stay as they were. The two cursors agree again after the next go(). Row 0 gets 'a',
            // row 23 'x' and row 24 'y'.
            display.set_cursor(r, 0);
            display.write_cells(static_cast<std::uint8_t>('a' + r), 0x07, SCREEN_COLUMNS);
        }
    }

    // The display has to be declared before the writer: members are built in declaration order,
    // and the writer is constructed from the display.
    MemoryDisplay display;
    ScreenWriter writer{display};
};

TEST_F(ScreenWriterTest, GlyphsWrapAsSoonAsColumn79IsWritten) {
    go(5, 78);
    send("AB");
    EXPECT_EQ(display.at(5, 78).character, 'A');
    EXPECT_EQ(display.at(5, 79).character, 'B');
    // The wrap is not held back until the next glyph: with 'B' in column 79 the cursor is already
    // at the start of row 6.
    EXPECT_EQ(cursor(), (Position{6, 0}));
    EXPECT_EQ(display_cursor(), (Position{6, 0}));
}

TEST_F(ScreenWriterTest, FullRowOnLastWindowRowMovesToStatusLineWithoutScrolling) {
    fill_rows();
    go(22, 0);
    // The 80th x lands in column 79 and wraps to row 23. Had that wrap scrolled, row 0 would show
    // 'b'.
    send(std::string(80, 'x'));
    EXPECT_EQ(cursor(), (Position{23, 0}));
    EXPECT_EQ(display.at(0, 0).character, 'a');
    EXPECT_EQ(display.text_row(22), std::string(80, 'x'));
}

TEST_F(ScreenWriterTest, GlyphAtEndOfStatusLineScrollsRows0To23) {
    fill_rows();
    // Reverse is on so that the freed row tells which attribute it was blanked with: '.' is 0x07,
    // while the writer's current style would show as 'R'.
    writer.put_char(CC_REVERSE_ON);
    go(23, 79);
    send("Z");
    EXPECT_EQ(display.at(0, 0).character, 'b') << "row 0 is lost";
    // The order shows here: Z is drawn at (23,79) first and the scroll follows, so Z moves up
    // together with the 'x' cells that fill_rows() put in row 23.
    EXPECT_EQ(display.at(22, 79).character, 'Z') << "the old status line is now row 22";
    EXPECT_EQ(display.at(22, 0).character, 'x');
    EXPECT_EQ(display.text_row(23), "");
    EXPECT_EQ(display.attribute_row(23), std::string(80, '.')) << "freed row is in normal_attr";
    EXPECT_EQ(display.at(24, 0).character, 'y') << "row 24 is never touched";
    EXPECT_EQ(cursor(), (Position{23, 0}));
}

TEST_F(ScreenWriterTest, LineFeedsAndCursorMovesAtTheEdges) {
    struct Case {
        const char* name;
        Position from;
        std::uint8_t code;
        Position to;
        bool scrolls;
    };
    // Down drops the column as newline does, (22,7) to (23,0). Up keeps it, (23,9) to (22,9),
    // except from row 0, where it goes to the start of row 23.
    const Case cases[] = {
        {"newline on row 22", {22, 7}, CC_NEWLINE, {23, 0}, false},
        {"down on row 22", {22, 7}, CC_DOWN, {23, 0}, false},
        {"newline on the status line", {23, 7}, CC_NEWLINE, {23, 0}, true},
        {"down on the status line", {23, 7}, CC_DOWN, {23, 0}, true},
        {"right at the end of the status line", {23, 79}, CC_RIGHT, {23, 0}, true},
        {"right mid-row", {4, 10}, CC_RIGHT, {4, 11}, false},
        {"left at column 0 of the status line", {23, 0}, CC_LEFT, {22, 79}, false},
        {"up on row 0", {0, 9}, CC_UP, {23, 0}, false},
        {"up on the status line", {23, 9}, CC_UP, {22, 9}, false},
        {"return", {12, 40}, CC_RETURN, {12, 0}, false},
        {"home", {12, 40}, CC_HOME, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writer.put_char(CC_CLEAR);
        fill_rows();
        go(c.from.row, c.from.column);
        writer.put_char(c.code);
        EXPECT_EQ(cursor(), c.to);
        EXPECT_EQ(display_cursor(), c.to);
        EXPECT_EQ(display.at(0, 0).character, c.scrolls ? 'b' : 'a');
        // The scrolling cases all start on row 23, which is blank after the scroll, hence the
        // space. In the other cases the row keeps its letter, 'a' + 22 = 'w' for row 22.
        EXPECT_EQ(display.at(c.from.row, 79).character, c.scrolls ? ' ' : 'a' + c.from.row)
            << "no cell is written";
    }
}

TEST_F(ScreenWriterTest, AtPositionBytesAreMaskedAndNeverControlCodes) {
    struct Case {
        std::uint8_t column;
        std::uint8_t row;
        Position to;
    };
    // clang-format off
    const Case cases[] = {
        {0x80, 0xFF, {23, 0}},   // column 0 written as 0x80, row 0x7F is the status line
        {0x05, 0x83, {3, 5}},
        {0x85, 0x03, {3, 5}},
        {0x1A, 0x17, {23, 26}},  // row 23 given directly
        {0x10, 0xFF, {23, 16}},  // 0x10 is a column here, not a new CC_AT
        {0x0C, 0x0A, {10, 12}},  // no clear, no newline
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.column) << " " << int(c.row));
        fill_rows();
        // Both position bytes lose their top bit: 0x85 is column 5 and 0x83 is row 3. Row 0xFF
        // becomes 0x7F, which stands for row 23.
        send(Bytes{CC_AT, c.column, c.row});
        EXPECT_EQ(cursor(), c.to);
        EXPECT_EQ(writer.parse_state, PARSE_TEXT);
        EXPECT_EQ(display.at(0, 0).character, 'a');
        // The star proves that the sequence took exactly two bytes after CC_AT; if a third were
        // swallowed, the cell would keep its letter.
        send("*");
        EXPECT_EQ(display.at(c.to.row, c.to.column).character, '*');
    }
}

TEST_F(ScreenWriterTest, LiteralPrintsTheNextByteAsAGlyph) {
    go(1, 0);
    // CC_LITERAL covers a single byte, so it comes again before each control code, while 'x' needs
    // none. The seven bytes fill four cells and leave the cursor at column 4.
    send(Bytes{CC_LITERAL, CC_AT, CC_LITERAL, 0xFF, CC_LITERAL, CC_CLEAR, 'x'});
    EXPECT_EQ(display.bytes_row(1).substr(0, 4), "\x10\xFF\x0Cx");
    EXPECT_EQ(cursor(), (Position{1, 4}));
}

TEST_F(ScreenWriterTest, SequencesSurviveTheEndOfATextAndOfACall) {
    static constexpr auto ends_in_literal = text("a", CC_LITERAL);
    static constexpr auto ends_after_column = text("b", CC_AT, std::uint8_t{0x85});
    static constexpr auto next_text = text(std::uint8_t{0x0A}, "c");
    go(2, 0);
    // This text stops right after CC_LITERAL. The pending state belongs to the writer and not to
    // the text, so it applies to the first byte of the next one.
    writer.print_text(ends_in_literal);
    writer.print_text(next_text);  // 0x0A is a glyph here
    // clang-format off
    EXPECT_EQ(display.bytes_row(2).substr(0, 3), "a\x0A" "c");
    // clang-format on

    writer.print_text(ends_after_column);
    // Column 5 came from the 0x85 that ended the text before. 0x0A completes the position as row
    // 10, and 'c' is then drawn there.
    writer.print_text(next_text);  // 0x0A is the row here
    EXPECT_EQ(display.at(10, 5).character, 'c');

    // The list view sends CC_AT and its two bytes as three calls.
    writer.put_char(CC_AT);
    writer.put_char(41);
    EXPECT_EQ(cursor(), (Position{10, 6})) << "nothing moves before the row byte";
    writer.put_char(7);
    EXPECT_EQ(cursor(), (Position{7, 41}));
}

TEST_F(ScreenWriterTest, EraseAndTabBlankInNormalAttributeWithoutMovingTheCursor) {
    struct Case {
        std::uint8_t code;
        int column;
        int first_blank;
        int last_blank;
    };
    // The tab blank reaches up to the cell before the next multiple of 8: from 13 it covers 13 to
    // 15, from 16 the full 16 to 23, and from 79 just that cell.
    const Case cases[] = {
        {CC_ERASE_EOL, 0, 0, 79},   {CC_ERASE_EOL, 79, 79, 79}, {CC_ERASE_EOL, 30, 30, 79},
        {CC_TAB_BLANK, 13, 13, 15}, {CC_TAB_BLANK, 16, 16, 23}, {CC_TAB_BLANK, 79, 79, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << int(c.code) << " at column " << c.column);
        fill_rows();
        // With reverse and bold on, blanks written in the current style would differ from the 0x07
        // expected below.
        send(Bytes{CC_REVERSE_ON, CC_BOLD_ON});
        go(6, c.column);
        writer.put_char(c.code);
        for (int col = 0; col < 80; ++col) {
            const bool blank = col >= c.first_blank && col <= c.last_blank;
            EXPECT_EQ(display.at(6, col), (Cell{blank ? std::uint8_t(' ') : std::uint8_t('g'), 0x07}))
                << "column " << col;
        }
        EXPECT_EQ(cursor(), (Position{6, c.column}));
    }
}

TEST_F(ScreenWriterTest, ClearBlanksRows0To23AndResetsStyles) {
    fill_rows();
    send(Bytes{CC_BOLD_ON, CC_REVERSE_ON, CC_UNDERLINE_ON, CC_BLINK_ON});
    go(9, 9);
    writer.put_char(CC_CLEAR);
    for (int r = 0; r <= 23; ++r) {
        EXPECT_EQ(display.text_row(r), "");
        EXPECT_EQ(display.attribute_row(r), std::string(80, '.'));
    }
    EXPECT_EQ(display.at(24, 0).character, 'y') << "row 24 keeps what it had";
    EXPECT_EQ(cursor(), (Position{0, 0}));
    // Blank cells in 0x07 do not show what style the writer itself holds, so a glyph is drawn to
    // prove that all four styles are off.
    send("q");
    EXPECT_EQ(display.at(0, 0), (Cell{'q', 0x07}));
}

TEST_F(ScreenWriterTest, BytesWithoutAnOperationDoNothing) {
    fill_rows();
    go(3, 3);
    send(Bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x16, 0x1B});
    EXPECT_EQ(cursor(), (Position{3, 3}));
    EXPECT_EQ(display.text_row(3), std::string(80, 'd'));
    // Unlike the bytes before them, these two are drawn, in columns 3 and 4, because the cursor
    // has not moved.
    send(Bytes{0x1E, 0x1F});
    EXPECT_EQ(display.bytes_row(3).substr(3, 2), "\x1E\x1F");
}

TEST_F(ScreenWriterTest, StyleFlagsGiveTheirAttribute) {
    // (blink, reverse, underline, bold) -> attribute
    const std::uint8_t expected[16] = {0x07, 0x0F, 0x01, 0x09, 0x70, 0x78, 0x70, 0x78,
                                       0x87, 0x8F, 0x81, 0x89, 0xF0, 0xF8, 0xF0, 0xF8};
    for (int flags = 0; flags < 16; ++flags) {
        // The flags value is the index into expected. Reverse overrides underline, so 4 and 6 both
        // give 0x70; bold adds 0x08 and blink 0x80, so 15 gives 0xF8.
        const bool blink = flags & 8, reverse = flags & 4, underline = flags & 2, bold = flags & 1;
        // Styles stay set until they are switched off, so all four are sent in each round, on or
        // off, and nothing is left from the round before.
        send(Bytes{blink ? CC_BLINK_ON : CC_BLINK_OFF, reverse ? CC_REVERSE_ON : CC_REVERSE_OFF,
                   underline ? CC_UNDERLINE_ON : CC_UNDERLINE_OFF, bold ? CC_BOLD_ON : CC_BOLD_OFF});
        EXPECT_EQ(writer.current_attr, expected[flags]) << "flags " << flags;
        go(1, flags);
        send("x");
        EXPECT_EQ(display.at(1, flags).attribute, expected[flags]);
    }
}

TEST_F(ScreenWriterTest, StatusMessageBlanksInNormalAttributeAndKeepsTheStyle) {
    fill_rows();
    writer.put_char(CC_REVERSE_ON);
    static constexpr auto message = text("Hi");
    writer.status_message(message);
    EXPECT_EQ(display.text_row(23), "Hi");
    // The two letters use the writer's reverse style, while the 78 cells behind them are blanked
    // in 0x07.
    EXPECT_EQ(display.attribute_row(23), "RR" + std::string(78, '.'));
    EXPECT_EQ(cursor(), (Position{23, 2}));

    writer.status_message();
    EXPECT_EQ(display.text_row(23), "");
    EXPECT_EQ(cursor(), (Position{23, 0}));
}

TEST_F(ScreenWriterTest, ClearRectTakesEitherOrderAndKeepsTheWriterState) {
    MemoryDisplay other;
    ScreenWriter other_writer{other};
    fill_rows();
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        other.set_cursor(r, 0);
        other.write_cells(static_cast<std::uint8_t>('a' + r), 0x07, SCREEN_COLUMNS);
    }
    send(Bytes{CC_BOLD_ON});
    go(10, 10);
    // The arguments are two columns and then two rows, both ends included. Columns 2 to 50 are 49
    // cells, which leaves 2 letters on the left and 29 on the right of rows 1 to 3.
    writer.clear_rect(50, 2, 3, 1);
    other_writer.clear_rect(2, 50, 1, 3);
    EXPECT_EQ(display.cells, other.cells);
    EXPECT_EQ(display.text_row(1), "bb" + std::string(49, ' ') + std::string(29, 'b'));
    EXPECT_EQ(display.text_row(4), std::string(80, 'e'));
    EXPECT_EQ(cursor(), (Position{10, 10}));
    EXPECT_EQ(writer.current_attr, 0x0F);
}

TEST_F(ScreenWriterTest, NothingIsDrawnOutsideTheScreen) {
    fill_rows();
    const auto before = display.cells;
    // Position bytes are masked but not clamped, so column 100 is accepted as it stands. The glyph
    // is not drawn, yet the cursor still advances.
    go(5, 0x64);  // column 100
    send("X");
    EXPECT_EQ(display.cells, before);
    EXPECT_EQ(cursor(), (Position{6, 0})) << "the advance past column 79 is a line feed";

    send(Bytes{CC_AT, 0x05, 0x64});  // row 100
    // On row 100 the 'X' draws nothing but moves the column from 5 to 6. The erase and the tab
    // blank have no cells to work on and leave the cursor alone.
    send(Bytes{'X', CC_ERASE_EOL, CC_TAB_BLANK});
    EXPECT_EQ(cursor(), (Position{100, 6}));
    EXPECT_EQ(display_cursor(), (Position{6, 0})) << "the visible cursor stays on the screen";

    // 0x7F has its special meaning as a row byte; as a column it is plain 127, and row 0x7E is
    // plain 126.
    send(Bytes{CC_AT, 0x7F, 0x7E});
    EXPECT_EQ(cursor(), (Position{126, 127}));
    send(Bytes{CC_AT, 0x03, 0x18});  // row 24 is on the screen
    send("Y");
    EXPECT_EQ(display.at(24, 3).character, 'Y');
}

TEST_F(ScreenWriterTest, LeftFromTheTopLeftCornerLeavesTheScreenSafely) {
    go(0, 0);
    writer.put_char(CC_LEFT);
    const Position off = cursor();
    EXPECT_GE(off.row, SCREEN_ROWS);
    send("abc");  // glyphs off the screen, then a line feed that scrolls
    // This test does not fill the rows, so an 'a' could come only from the glyph sent off the
    // screen. 'b' and 'c' are not looked for, since the line feed may have brought the writer back
    // by then.
    for (int r = 0; r < SCREEN_ROWS; ++r) EXPECT_EQ(display.text_row(r).find('a'), std::string::npos);
}

TEST_F(ScreenWriterTest, BeepSoundsWithoutTouchingTheScreen) {
    go(4, 4);
    writer.put_char(CC_BEEP);
    EXPECT_EQ(display.beeps, 1);
    EXPECT_EQ(cursor(), (Position{4, 4}));
}

}  // namespace
}  // namespace scrivo
