// The screen as a picture, shared by the window and the web page: what it
// draws, and that it draws again only when something in the picture changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "vga/vga_display.h"

namespace scrivo {
namespace vga {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PictureArea. A failed comparison then reads "9x16 at (45, 48)" rather than a dump of bytes.
void PrintTo(const PictureArea& a, std::ostream* out) {
    *out << a.width << "x" << a.height << " at (" << a.x << ", " << a.y << ")";
}
}  // namespace vga
namespace {

using namespace vga;
using std::chrono::milliseconds;

// Counts the pictures it is given and keeps the last.
class RecordingDisplay final : public VgaDisplay {
public:
    RecordingDisplay(Look look, bool blinking) : VgaDisplay(look, blinking) {}
    using VgaDisplay::hold_still_without_cursor;
    using VgaDisplay::next_blink_edge;
    using VgaDisplay::present_if_changed;
    using VgaDisplay::use_look;
    void beep() override {}
    void flush() override {}

    int presented = 0;
    Picture last;
    PictureArea last_area;

private:
    // The base class calls this when it decides to draw, so counting the calls counts the redraws.
    // The changed area is read during the call, which ties last_area to the very picture kept in
    // last.
    void present(const Picture& picture) override {
        ++presented;
        last = picture;
        last_area = changed_area();
    }
};

// The same operations on a bare grid, for the picture expected.
class GridDisplay final : public Display {
public:
    void set_cursor(int r, int c) override { grid.set_cursor(r, c); }
    void write_cells(std::uint8_t ch, std::uint8_t a, int n) override { grid.write_cells(ch, a, n); }
    void blank_rect(int t, int l, int b, int r, std::uint8_t a) override { grid.blank_rect(t, l, b, r, a); }
    void scroll_up(int t, int l, int b, int r, int n, std::uint8_t a) override {
        grid.scroll_up(t, l, b, r, n, a);
    }
    void beep() override {}
    void flush() override {}

    // Draws the whole grid into a new Picture at every call, with no memory of earlier ones. That
    // makes it the reference for a display that redraws only parts: a cell the display forgot to
    // redraw shows up as a difference.
    Picture rendered(bool cursor_shown, Look look, BlinkPhase phase) const {
        Picture picture;
        render(grid.cells, {grid.cursor_row, grid.cursor_column, cursor_shown}, look, phase, picture);
        return picture;
    }

    CellGrid grid;
};

// Puts 80 visible characters on row 0, so that a later blanking or scrolling of that row changes
// pixels. On an empty screen those operations could go unnoticed.
void fill_top_row(Display& d) {
    d.set_cursor(0, 0);
    d.write_cells('x', 0x07, SCREEN_COLUMNS);
}

// The phase in which the cursor and blinking characters are both visible, expected wherever a
// display does not blink.
constexpr BlinkPhase all_shown{};
// The first time after zero at which the blink phase changes; from here the cursor and blinking
// characters are in their hidden half.
const milliseconds first_edge = vga::next_blink_edge(milliseconds(0));

TEST(VgaDisplay, DrawsOnceThenOnlyAfterAChangeOrWhenForced) {
    RecordingDisplay display(Look::colour, false);
    display.present_if_changed(milliseconds(0));
    EXPECT_EQ(display.presented, 1) << "nothing shown yet: the first call draws";
    display.present_if_changed(milliseconds(5));
    EXPECT_EQ(display.presented, 1);
    display.present_if_changed(milliseconds(5), true);
    EXPECT_EQ(display.presented, 2) << "forced: the back end lost what it showed";
    // Forcing applies to one call only: the next one, with nothing changed, draws nothing.
    display.present_if_changed(milliseconds(6));
    EXPECT_EQ(display.presented, 2);
}

TEST(VgaDisplay, EveryCellOperationIsRedrawnAsTheGridHasIt) {
    struct Case {
        const char* name;
        std::function<void(Display&)> operation;
    };
    const Case cases[] = {
        {"set_cursor", [](Display& d) { d.set_cursor(12, 40); }},
        {"write_cells", [](Display& d) { d.write_cells('A', 0x1E, 3); }},
        {"blank_rect", [](Display& d) { d.blank_rect(0, 3, 5, 70, 0x70); }},
        {"scroll_up", [](Display& d) { d.scroll_up(0, 0, 24, 79, 1, 0x07); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDisplay display(Look::colour, false);
        GridDisplay expected;
        fill_top_row(display);
        fill_top_row(expected);
        // Shows the starting screen first, so that the second picture can only come from the
        // operation. Without this call the display would draw anyway, having shown nothing yet.
        display.present_if_changed(milliseconds(0));

        c.operation(display);
        c.operation(expected);
        display.present_if_changed(milliseconds(1));
        // One picture for the filled row and one for the operation. A count of 1 would mean that
        // the operation was not noticed as a change.
        EXPECT_EQ(display.presented, 2);
        EXPECT_TRUE(display.last == expected.rendered(true, Look::colour, all_shown));
    }
}

TEST(VgaDisplay, BlinkingRedrawsAtEachEdgeAndNotBetween) {
    RecordingDisplay display(Look::colour, true);
    display.present_if_changed(milliseconds(0));
    ASSERT_EQ(display.next_blink_edge(milliseconds(0)), first_edge);  // the cursor blinks
    // One millisecond before the edge the phase is still that of time zero, so the count stays at
    // 1.
    display.present_if_changed(first_edge - milliseconds(1));
    EXPECT_EQ(display.presented, 1);
    display.present_if_changed(first_edge);
    EXPECT_EQ(display.presented, 2);
    // Nothing was written to the display, so an untouched grid matches it; the cursor in its
    // starting cell is all that can blink.
    GridDisplay expected;
    EXPECT_TRUE(display.last == expected.rendered(true, Look::colour, blink_phase_at(first_edge)));
}

TEST(VgaDisplay, AStillPictureIgnoresTheClock) {
    RecordingDisplay display(Look::colour, false);
    // Bit 7 of the attribute makes the character blink: 0x87 is 0x07 with that bit set.
    display.write_cells('B', 0x87, 1);       // a blinking character
    display.present_if_changed(first_edge);  // a time at which the cursor would be hidden
    EXPECT_EQ(display.next_blink_edge(first_edge), std::nullopt);
    GridDisplay expected;
    expected.write_cells('B', 0x87, 1);
    EXPECT_TRUE(display.last == expected.rendered(true, Look::colour, all_shown));
    display.present_if_changed(first_edge * 3);
    EXPECT_EQ(display.presented, 1);
}

TEST(VgaDisplay, AnotherLookIsRedrawnAtOnce) {
    RecordingDisplay display(Look::colour, false);
    GridDisplay expected;
    display.write_cells('u', 0x01, 1);  // blue in colour, underlined in monochrome
    expected.write_cells('u', 0x01, 1);
    display.present_if_changed(milliseconds(0));
    display.use_look(Look::mono);
    // The time is the same as in the first call and no cell was written, so the look alone must
    // cause this redraw.
    display.present_if_changed(milliseconds(0));
    EXPECT_EQ(display.presented, 2);
    EXPECT_TRUE(display.last == expected.rendered(true, Look::mono, all_shown));
}

TEST(VgaDisplay, HeldStillWithoutCursorTheLastScreenStopsBlinking) {
    RecordingDisplay display(Look::colour, true);
    GridDisplay expected;
    display.write_cells('B', 0x87, 1);
    expected.write_cells('B', 0x87, 1);
    display.present_if_changed(first_edge);  // the cursor and the character in their hidden halves
    display.hold_still_without_cursor();
    // The same moment again, so the redraw comes from holding still and not from the clock. The
    // character must reappear, while the cursor stays away.
    display.present_if_changed(first_edge);
    EXPECT_EQ(display.presented, 2);
    EXPECT_TRUE(display.last == expected.rendered(false, Look::colour, all_shown));
    EXPECT_EQ(display.next_blink_edge(first_edge), std::nullopt);
    display.present_if_changed(first_edge * 3);
    EXPECT_EQ(display.presented, 2);
}

// The area of the picture that covers every pixel that differs between the two.
PictureArea differing_area(const Picture& before, const Picture& after) {
    // The limits start inside out, so the first differing pixel sets all four of them. With no
    // difference right stays at -1, which is the sign for an empty area.
    int left = PICTURE_WIDTH, top = PICTURE_HEIGHT, right = -1, bottom = -1;
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The limits are inclusive, hence the added 1: a single differing pixel at (45, 48) gives left
    // and right 45 and an area 1 wide.
    return right < 0 ? PictureArea{} : PictureArea{left, top, right - left + 1, bottom - top + 1};
}

bool covers(PictureArea outer, PictureArea inner) {
    // An empty area has nothing to cover. Compared by its coordinates, one at (0, 0) would seem to
    // lie outside an outer area that starts at (45, 48).
    if (inner.empty()) return true;
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

// Turns cells into pixels of the picture. With cells of 9x16, cell_area(3, 5) is 9x16 at (45, 48).
constexpr PictureArea cell_area(int row, int column, int rows = 1, int columns = 1) {
    return {column * CELL_WIDTH, row * CELL_HEIGHT, columns * CELL_WIDTH, rows * CELL_HEIGHT};
}

TEST(VgaDisplay, OnlyTheChangedCellsAreDrawnAndThePictureIsAsIfDrawnWhole) {
    struct Step {
        const char* name;
        std::function<void(Display&)> operation;
        milliseconds at;
        // Without a value only the coverage of the changed pixels is checked, not the exact area;
        // an empty PictureArea demands that nothing was drawn. Changes far apart share one
        // rectangle: the cursor at (12, 0) and a character at (10, 70) give rows 10 to 12 and
        // columns 0 to 70, which is cell_area(10, 0, 3, 71).
        std::optional<PictureArea> area;  // where it matters
    };
    const milliseconds second_edge = vga::next_blink_edge(first_edge);
    const milliseconds third_edge = vga::next_blink_edge(second_edge);
    // For steps in which only the time moves on, so that a change can come from blinking alone.
    const auto none = [](Display&) {};
    // clang-format off
    const Step steps[] = {
        {"the first picture is drawn whole", none, milliseconds(0), WHOLE_PICTURE},
        {"a character written where the cursor went: from the old cursor cell to it",
         [](Display& d) { d.set_cursor(3, 5); d.write_cells('A', 0x1E, 1); }, milliseconds(1), cell_area(0, 0, 4, 6)},
        {"the cursor's blink: its cell alone", none, first_edge, cell_area(3, 5)},
        {"a blinking character written, the hidden cursor moved on: the character's cell alone",
         [](Display& d) { d.set_cursor(10, 70); d.write_cells('B', 0x87, 1); d.set_cursor(12, 0); }, first_edge,
         cell_area(10, 70)},
        {"the next edge: the cursor and the blinking character", none, second_edge, cell_area(10, 0, 3, 71)},
        {"and the one after", none, third_edge, std::nullopt},
        {"a row scrolled away", [](Display& d) { d.scroll_up(2, 0, 12, 79, 1, 0x07); }, third_edge, std::nullopt},
        {"a rectangle blanked in reverse", [](Display& d) { d.blank_rect(20, 10, 22, 30, 0x70); }, third_edge,
         cell_area(20, 10, 3, 21)},
        {"the same cells written again: nothing", [](Display& d) { d.set_cursor(12, 0); d.blank_rect(20, 10, 22, 30, 0x70); },
         third_edge, PictureArea{}},
    };
    // clang-format on
    RecordingDisplay display(Look::colour, true);
    // The display and the grid live through all the steps, so each step starts from the cells and
    // the cursor the previous one left. Reordering the steps changes the areas expected.
    GridDisplay expected;
    Picture before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.operation(display);
        s.operation(expected);
        // Forced, so that present() is called even when nothing changed. Otherwise last_area would
        // still hold the area of the step before, and the empty area of the last step could not be
        // seen.
        display.present_if_changed(s.at, true);
        const Picture whole = expected.rendered(true, Look::colour, blink_phase_at(s.at));
        EXPECT_TRUE(display.last == whole) << "as if drawn whole";
        // The area may be larger than the pixels that differ, but never smaller: a back end that
        // copies only this area would keep stale pixels outside it.
        EXPECT_TRUE(covers(display.last_area, differing_area(before, whole))) << "every pixel that changed";
        if (s.area) {
            EXPECT_EQ(display.last_area, *s.area);
        }
        before = whole;
    }
    display.use_look(Look::mono);
    // Not forced: the change of look must bring about the redraw by itself, at a time already
    // drawn.
    display.present_if_changed(third_edge);
    EXPECT_EQ(display.last_area, WHOLE_PICTURE) << "another look is drawn whole";
    EXPECT_TRUE(display.last == expected.rendered(true, Look::mono, blink_phase_at(third_edge)));
    display.hold_still_without_cursor();
    display.present_if_changed(third_edge);
    EXPECT_TRUE(display.last == expected.rendered(false, Look::mono, all_shown)) << "held still";
}

}  // namespace
}  // namespace scrivo
