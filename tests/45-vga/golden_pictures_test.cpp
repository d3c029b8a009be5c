// Golden pictures: screens of the program, and test cards of every attribute
// and every glyph, as the window draws them.
#include <gtest/gtest.h>

#include "tests/45-vga/golden_picture.h"
#include "tests/support/harness.h"

namespace scrivo {
namespace {

using testing::Harness;
using testing::matches_golden_picture;
using namespace vga;

Picture picture_of(const MemoryDisplay& display, Look look = Look::colour, BlinkPhase phase = {}) {
    Picture p;
    render(display.cells, {display.cursor_row, display.cursor_column, true}, look, phase, p);
    return p;
}

TEST(GoldenPictures, ProgramScreens) {
    struct Case {
        const char* golden;
        const char* keys;  // typed on the list screen
    };
    const Case cases[] = {
        {"list_first_page", ""},
        {"detail_alps_p2000", "alps\n"},
        {"help_page_1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Harness h;
        for (const char* k = c.keys; *k; ++k) h.keys.press(*k == '\n' ? pc::enter : pc::key(*k));
        EXPECT_FALSE(h.run()) << "the program waits for a key";
        EXPECT_TRUE(matches_golden_picture(picture_of(h.display), c.golden));
    }
}

TEST(GoldenPictures, TheListInMonochromeWithTheCursorInItsOffPhase) {
    Harness h;
    EXPECT_FALSE(h.run());
    EXPECT_TRUE(
        matches_golden_picture(picture_of(h.display, Look::mono, {false, true}), "list_first_page_mono"));
}

TEST(GoldenPictures, AnUnderlinedTitleInBothLooks) {
    // Help page 3 names a pamphlet in the underline attribute.
    Harness h;
    h.keys.press({pc::key('1'), pc::key('y'), pc::key('y')});
    EXPECT_FALSE(h.run());
    EXPECT_TRUE(matches_golden_picture(picture_of(h.display, Look::colour), "help_page_3"));
    EXPECT_TRUE(matches_golden_picture(picture_of(h.display, Look::mono), "help_page_3_mono"));
}

// Every attribute byte: row = high nibble, block = low nibble; each block
// shows a letter, a descender and two line-drawing characters that join.
MemoryDisplay attribute_card() {
    MemoryDisplay d;
    constexpr char hex[] = "0123456789ABCDEF";
    for (int a = 0; a < 256; ++a) {
        const int row = 4 + a / 16, column = 8 + (a % 16) * 4;
        const std::uint8_t attribute = static_cast<std::uint8_t>(a);
        d.cells[row][column] = {'A', attribute};
        d.cells[row][column + 1] = {'g', attribute};
        d.cells[row][column + 2] = {0xC4, attribute};
        d.cells[row][column + 3] = {0xC5, attribute};
        d.cells[row][5] = {static_cast<std::uint8_t>(hex[a / 16]), 0x07};
        d.cells[2][column + 1] = {static_cast<std::uint8_t>(hex[a % 16]), 0x07};
    }
    d.cursor_row = 21;
    d.cursor_column = 8;
    return d;
}

// All 256 glyphs side by side, so that neighbours show how they join.
MemoryDisplay glyph_card() {
    MemoryDisplay d;
    for (int c = 0; c < 256; ++c) d.cells[4 + c / 16][32 + c % 16] = {static_cast<std::uint8_t>(c), 0x07};
    d.cursor_row = 21;
    d.cursor_column = 32;
    return d;
}

TEST(GoldenPictures, EveryAttributeInBothLooksAndBothBlinkPhases) {
    struct Case {
        const char* golden;
        Look look;
        BlinkPhase phase;
    };
    const Case cases[] = {
        {"attributes_colour", Look::colour, {true, true}},
        {"attributes_colour_blink_off", Look::colour, {false, false}},
        {"attributes_mono", Look::mono, {true, true}},
        {"attributes_mono_blink_off", Look::mono, {false, false}},
    };
    const MemoryDisplay card = attribute_card();
    for (const Case& c : cases) {
        EXPECT_TRUE(matches_golden_picture(picture_of(card, c.look, c.phase), c.golden));
    }
}

TEST(GoldenPictures, EveryGlyph) { EXPECT_TRUE(matches_golden_picture(picture_of(glyph_card()), "glyphs")); }

}  // namespace
}  // namespace scrivo
