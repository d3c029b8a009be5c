// The renderer: how attribute bytes, the font, the ninth column, blinking and
// the cursor come out in pixels.
#include <gtest/gtest.h>

#include "vga/font.h"
#include "vga/renderer.h"

namespace scrivo {
namespace {

using namespace vga;
using std::chrono::milliseconds;

// The index is the four-bit colour number used in attribute bytes, so 0x1E reads as yellow (0xE)
// on blue (0x1).
const Rgba black = vga_palette[0x0];
const Rgba blue = vga_palette[0x1];
const Rgba grey = vga_palette[0x7];
const Rgba white = vga_palette[0xF];
const Rgba cyan = vga_palette[0x3];
const Rgba yellow = vga_palette[0xE];

TEST(Looks, AttributeBytesInColourAndMonochrome) {
    struct Case {
        std::uint8_t attribute;
        Look look;
        CellLook expected;
    };
    // Expected values are foreground, background, underlined, blinking. In colour, 0xF0 splits
    // into foreground 0, background 7 from bits 4-6, and the blink bit. In monochrome a cell is
    // underlined when its low three bits are 1 on background 0, so 0x01, 0x09 and 0x81 are and
    // 0x11 is not.
    const Case cases[] = {
        {0x07, Look::colour, {grey, black, false, false}},
        {0x0F, Look::colour, {white, black, false, false}},  // bold: high intensity
        {0x70, Look::colour, {black, grey, false, false}},   // reverse
        {0x01, Look::colour, {blue, black, false, false}},   // underline attribute: blue, not underlined
        {0xF0, Look::colour, {black, grey, false, true}},    // bit 7 blinks, not a bright background
        {0x3E, Look::colour, {yellow, cyan, false, false}},  // background from bits 4-6
        {0x07, Look::mono, {mono_normal, mono_dark, false, false}},
        {0x0F, Look::mono, {mono_bright, mono_dark, false, false}},
        {0x01, Look::mono, {mono_normal, mono_dark, true, false}},  // underlined
        {0x09, Look::mono, {mono_bright, mono_dark, true, false}},
        {0x70, Look::mono, {mono_dark, mono_normal, false, false}},  // reverse
        {0x78, Look::mono, {mono_dark, mono_normal, false, false}},
        {0x00, Look::mono, {mono_dark, mono_dark, false, false}},    // nothing shows
        {0x40, Look::mono, {mono_dark, mono_dark, false, false}},    // colour 0 on a colour other than 7
        {0x17, Look::mono, {mono_normal, mono_dark, false, false}},  // colour backgrounds show black
        {0x11, Look::mono, {mono_normal, mono_dark, false, false}},  // blue on blue: not underlined
        {0x7F, Look::mono, {mono_dark, mono_normal, false, false}},  // a light grey background is reverse
        {0x81, Look::mono, {mono_normal, mono_dark, true, true}},
    };
    for (const Case& c : cases) {
        // The cast to int makes the stream print a number; a std::uint8_t would come out as a
        // character.
        SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << int(c.attribute)
                                          << (c.look == Look::mono ? " mono" : " colour"));
        EXPECT_EQ(look_of(c.attribute, c.look), c.expected);
    }
}

// One cell's pixels, by pixel column and row inside the cell.
struct CellPixels {
    // Held by reference, so the picture must outlive this view.
    const Picture& picture;
    int row, column;
    // x runs from 0 to 8 and y from 0 to 15 within the cell: row 3, column 10 starts at pixel (90,
    // 48).
    Rgba at(int x, int y) const { return picture.at(column * CELL_WIDTH + x, row * CELL_HEIGHT + y); }
};

Picture rendered(const CellRows& cells, Cursor cursor, Look look = Look::colour, BlinkPhase phase = {}) {
    Picture p;
    render(cells, cursor, look, phase, p);
    return p;
}

// The false hides the cursor, so its position at 0, 0 leaves no mark on that cell.
const Cursor no_cursor{0, 0, false};

TEST(Glyphs, TheFontDrawsEveryCellInItsOwnNinePixelColumns) {
    CellRows cells{};
    // A full block lights every pixel of its cell, so a shift by a single column would show either
    // as a gap here or as colour in the neighbours, whose zeroed cells are black on black.
    cells[3][10] = {0xDB, 0x1E};  // full block, yellow on blue
    const Picture p = rendered(cells, no_cursor);
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x)
            EXPECT_EQ(CellPixels(p, 3, 10).at(x, y), yellow) << x << "," << y;
        EXPECT_EQ(CellPixels(p, 3, 9).at(8, y), black) << "the cell to the left stays blank";
        EXPECT_EQ(CellPixels(p, 3, 11).at(0, y), black) << "the cell to the right stays blank";
    }
}

TEST(Glyphs, TheNinthColumnRepeatsTheEighthOnlyForLineDrawingCharacters) {
    struct Case {
        std::uint8_t character;
        bool repeats;
    };
    const Case cases[] = {
        {0xC4, true},   // ─ first of the range
        {0xCD, true},   // ═
        {0xDB, true},   // █
        {0xDF, true},   // ▀ last of the range
        {0xBF, false},  // ┐ just below it
        {0xE0, false},  // α just above it
        {0xB0, false},  // ░ shade reaching column 7
        {'_', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.character));
        CellRows cells{};
        cells[0][0] = {c.character, 0x07};
        const Picture p = rendered(cells, no_cursor);
        const Glyph& g = font_glyphs[c.character];
        bool eighth_ever_lit = false;
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            // Bit 0 of a font row is the rightmost of its eight columns, drawn at x = 7. The ninth
            // column, x = 8, has no bit of its own: it copies this one for 0xC0 to 0xDF and
            // otherwise shows the background.
            const bool eighth = g[y] & 0x01;
            eighth_ever_lit |= eighth;
            EXPECT_EQ(CellPixels(p, 0, 0).at(7, y), eighth ? grey : black) << "row " << y;
            EXPECT_EQ(CellPixels(p, 0, 0).at(8, y), c.repeats && eighth ? grey : black) << "row " << y;
        }
        if (c.repeats) {
            EXPECT_TRUE(eighth_ever_lit) << "the case shows nothing unless column 8 has ink";
        }
    }
}

TEST(Glyphs, EveryByteHasItsOwnPicture) {
    // A character missing from the font would come out blank or as a copy of another.
    int blank = 0;
    for (int c = 0; c < 256; ++c) {
        const Glyph& g = font_glyphs[c];
        // Blank glyphs are counted and skipped, because they equal one another and would fail the
        // comparison below. Starting that loop at c + 1 compares each pair once.
        if (g == Glyph{}) {
            ++blank;
            continue;
        }
        for (int d = c + 1; d < 256; ++d) {
            EXPECT_NE(g, font_glyphs[d]) << std::hex << c << " and " << d;
        }
    }
    EXPECT_EQ(blank, 3) << "only 0x00, the blank 0x20 and 0xFF are empty";
    Glyph full_block;
    full_block.fill(0xFF);
    EXPECT_EQ(font_glyphs[0xDB], full_block);
    for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        // The ~ works on an int, so the result is cut back to eight bits: ~0x3C is negative as an
        // int and becomes 0xC3 only after the cast.
        EXPECT_EQ(font_glyphs[0x07][y], std::uint8_t(~font_glyphs[0x08][y])) << "bullet and inverse bullet";
    }
}

TEST(Underline, AMonochromeUnderlineCrossesAllNineColumnsOnItsRow) {
    CellRows cells{};
    // Blanks have no ink, so any lit pixel must come from the underline. The neighbour with 0x07
    // shows that the line ends with its cell.
    cells[5][5] = {' ', 0x01};
    cells[5][6] = {' ', 0x07};
    const Picture mono = rendered(cells, no_cursor, Look::mono);
    const Picture colour = rendered(cells, no_cursor, Look::colour);
    for (int x = 0; x < CELL_WIDTH; ++x) {
        EXPECT_EQ(CellPixels(mono, 5, 5).at(x, UNDERLINE_ROW), mono_normal);
        EXPECT_EQ(CellPixels(mono, 5, 5).at(x, UNDERLINE_ROW - 1), mono_dark);
        EXPECT_EQ(CellPixels(mono, 5, 6).at(x, UNDERLINE_ROW), mono_dark);
        EXPECT_EQ(CellPixels(colour, 5, 5).at(x, UNDERLINE_ROW), black)
            << "a colour display does not underline";
    }
}

TEST(Blink, TheBlinkingForegroundDisappearsInTheOffPhaseAndNothingElseDoes) {
    CellRows cells{};
    // 0x9E is 0x1E with bit 7 set, so the two blocks differ only in blinking. 0xC7 is likewise
    // 0x47, which leaves background 4 to be seen in both phases.
    cells[2][0] = {0xDB, 0x9E};  // blinking yellow on blue
    cells[2][1] = {0xDB, 0x1E};  // the same, steady
    cells[2][2] = {0x20, 0xC7};  // blinking blank: its background stays
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "on phase" : "off phase");
        // The first phase value is the cursor's and stays on; only the second, for blinking text,
        // changes.
        const Picture p = rendered(cells, no_cursor, Look::colour, {true, shown});
        EXPECT_EQ(CellPixels(p, 2, 0).at(3, 3), shown ? yellow : blue);
        EXPECT_EQ(CellPixels(p, 2, 1).at(3, 3), yellow);
        EXPECT_EQ(CellPixels(p, 2, 2).at(3, 3), vga_palette[4]);
    }
}

TEST(Cursor, AnUnderlineOnRows14And15OfItsCellInTheForegroundWhileShown) {
    CellRows cells{};
    cells[23][24] = {'2', 0x0F};
    cells[23][25] = {'x', 0x0F};
    struct Case {
        const char* name;
        Cursor cursor;
        BlinkPhase phase;
        bool drawn;
    };
    const Case cases[] = {
        {"shown", {23, 24, true}, {true, true}, true},
        {"shown while blinking text is off", {23, 24, true}, {true, false}, true},
        {"off phase", {23, 24, true}, {false, true}, false},
        {"hidden", {23, 24, false}, {true, true}, false},
    };
    // The same cells without a cursor are the reference for every case, both inside the cursor's
    // cell and outside it.
    const Picture without = rendered(cells, no_cursor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = rendered(cells, c.cursor, Look::colour, c.phase);
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            for (int x = 0; x < CELL_WIDTH; ++x) {
                // Both cursor rows are inclusive, and the colour expected there is white because
                // the cell's attribute is 0x0F.
                const bool cursor_pixel = c.drawn && y >= CURSOR_FIRST_ROW && y <= CURSOR_LAST_ROW;
                EXPECT_EQ(CellPixels(p, 23, 24).at(x, y),
                          cursor_pixel ? white : CellPixels(without, 23, 24).at(x, y))
                    << x << "," << y;
            }
        }
        // Every other cell is untouched.
        Picture others = p;
        // The cursor's cell is overwritten with its reference pixels, so comparing whole pictures
        // then tests all the other cells at once. The cell's top-left pixel is x = 24 * 9 = 216, y
        // = 23 * 16 = 368.
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            for (int x = 0; x < CELL_WIDTH; ++x) {
                others.pixels[std::size_t(23 * CELL_HEIGHT + y) * PICTURE_WIDTH + 24 * CELL_WIDTH + x] =
                    CellPixels(without, 23, 24).at(x, y);
            }
        }
        EXPECT_TRUE(others == without);
    }
}

TEST(BlinkTiming, TheCursorChangesEveryEighthFrameAndBlinkingTextEverySixteenth) {
    // About 70 frames a second: the cursor changes about every 114 ms, text every 228 ms.
    std::vector<milliseconds> edges;
    milliseconds t{0};
    for (int k = 0; k < 16; ++k) {
        // Each edge is the start for the next search, so next_blink_edge has to return a time
        // later than the one it is given, even when that is itself an edge.
        t = next_blink_edge(t);
        edges.push_back(t);
    }
    // Edges are rounded up to whole milliseconds. At 114 ms frame 8 has not begun, so a wait
    // ending then would wake to the old phase.
    EXPECT_EQ(edges[0], milliseconds(115));    // frame 8 starts at 114.15 ms
    EXPECT_EQ(edges[15], milliseconds(1827));  // frame 128 starts at 1826.3 ms
    BlinkPhase before = blink_phase_at(milliseconds(0));
    EXPECT_EQ(before, (BlinkPhase{true, true}));
    for (std::size_t k = 0; k < edges.size(); ++k) {
        SCOPED_TRACE(k);
        // Looking one millisecond before and exactly at each edge shows that the change falls
        // there and not earlier.
        EXPECT_EQ(blink_phase_at(edges[k] - milliseconds(1)), before) << "steady up to the edge";
        const BlinkPhase after = blink_phase_at(edges[k]);
        EXPECT_NE(after.cursor_shown, before.cursor_shown);
        // k counts from 0, so edges 1, 3, 5 are frames 16, 32, 48, where the text changes together
        // with the cursor.
        EXPECT_EQ(after.blinking_shown != before.blinking_shown, k % 2 == 1)
            << "text changes every other edge";
        before = after;
    }
}

TEST(BlinkTiming, OnlyAScreenWithAVisibleCursorOrABlinkingCellChangesWithThePhase) {
    CellRows cells{};
    EXPECT_TRUE(has_blinking(cells, {0, 0, true}));
    EXPECT_FALSE(has_blinking(cells, no_cursor));
    // The last cell of the screen is used, so the search must cover the whole grid. The character
    // is a blank, which shows that bit 7 of the attribute decides and not the glyph.
    cells[24][79] = {' ', 0x87};
    EXPECT_TRUE(has_blinking(cells, no_cursor));
}

}  // namespace
}  // namespace scrivo
