// The screen as a picture, shared by the window and the web page: what it
// draws, and that it draws again only when something in the picture changed.
#include <gtest/gtest.h>

#include <functional>

#include "vga/vga_display.h"

namespace scrivo {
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

private:
    void present(const Picture& picture) override {
        ++presented;
        last = picture;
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

    Picture rendered(bool cursor_shown, Look look, BlinkPhase phase) const {
        Picture picture;
        render(grid.cells, {grid.cursor_row, grid.cursor_column, cursor_shown}, look, phase, picture);
        return picture;
    }

    CellGrid grid;
};

void fill_top_row(Display& d) {
    d.set_cursor(0, 0);
    d.write_cells('x', 0x07, SCREEN_COLUMNS);
}

constexpr BlinkPhase all_shown{};
const milliseconds first_edge = vga::next_blink_edge(milliseconds(0));

TEST(VgaDisplay, DrawsOnceThenOnlyAfterAChangeOrWhenForced) {
    RecordingDisplay display(Look::colour, false);
    display.present_if_changed(milliseconds(0));
    EXPECT_EQ(display.presented, 1) << "nothing shown yet: the first call draws";
    display.present_if_changed(milliseconds(5));
    EXPECT_EQ(display.presented, 1);
    display.present_if_changed(milliseconds(5), true);
    EXPECT_EQ(display.presented, 2) << "forced: the back end lost what it showed";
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
        display.present_if_changed(milliseconds(0));

        c.operation(display);
        c.operation(expected);
        display.present_if_changed(milliseconds(1));
        EXPECT_EQ(display.presented, 2);
        EXPECT_TRUE(display.last == expected.rendered(true, Look::colour, all_shown));
    }
}

TEST(VgaDisplay, BlinkingRedrawsAtEachEdgeAndNotBetween) {
    RecordingDisplay display(Look::colour, true);
    display.present_if_changed(milliseconds(0));
    ASSERT_EQ(display.next_blink_edge(milliseconds(0)), first_edge);  // the cursor blinks
    display.present_if_changed(first_edge - milliseconds(1));
    EXPECT_EQ(display.presented, 1);
    display.present_if_changed(first_edge);
    EXPECT_EQ(display.presented, 2);
    GridDisplay expected;
    EXPECT_TRUE(display.last == expected.rendered(true, Look::colour, blink_phase_at(first_edge)));
}

TEST(VgaDisplay, AStillPictureIgnoresTheClock) {
    RecordingDisplay display(Look::colour, false);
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
    display.present_if_changed(first_edge);
    EXPECT_EQ(display.presented, 2);
    EXPECT_TRUE(display.last == expected.rendered(false, Look::colour, all_shown));
    EXPECT_EQ(display.next_blink_edge(first_edge), std::nullopt);
    display.present_if_changed(first_edge * 3);
    EXPECT_EQ(display.presented, 2);
}

}  // namespace
}  // namespace scrivo
