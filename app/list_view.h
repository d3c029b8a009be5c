#pragma once
#include <cstdint>

#include "screen/layout_text.h"

namespace scrivo {

struct Program;

// Forty cells on rows 2-21, two a row: even entries on the left, odd on the right.
inline constexpr int PAGE_ENTRIES = 40;

// The list screen's selection and visible range.
struct ListState {
    std::uint16_t selected = 0;
    std::uint16_t first_visible = 0;           // the entry in the top-left cell; always even
    std::uint16_t end_visible = PAGE_ENTRIES;  // first_visible + PAGE_ENTRIES; may exceed the count
    std::uint8_t home_count = 0;               // Home presses since the last move; wraps to 0
    bool redraw_pending = false;               // the next scroll_to_selection draws the page
};

// Stands between the left and the right cell of a row, on columns 36-38:
// two blanks and the single vertical line of code page 437.
inline constexpr auto separator_text = text(blanks<2>, std::uint8_t{0xB3});

// Draws entry i in its cell, in the current attributes; i must be visible.
void draw_list_entry(Program& program, std::uint16_t i);
// Draws every visible entry over what is on the screen.
void draw_list_page(Program& program);
// Draws the selected entry in reverse video; the cursor rests on its first character.
void highlight_selection(Program& program);
// Moves the selection by delta entries, clamped to the list, and scrolls to it.
void move_selection(Program& program, std::int16_t delta);
// Brings the selection into the visible range, draws what that needs,
// highlights the selection and forgets the Home prefix.
void scroll_to_selection(Program& program);

// The entry whose cell (its whole bar) covers the screen cell at row and
// column, or -1: the gap between the columns, the last three columns and the
// cells past the last entry hold none.
int list_entry_at(const Program& program, int row, int column);
// Makes entry i (a visible one) the selection, drawn as the arrow keys draw a move.
void select_entry(Program& program, std::uint16_t i);

// Key handlers.
void move_left(Program& program);
void move_right(Program& program);
void move_up(Program& program);
void move_down(Program& program);
void home_prefix(Program& program);
void screen_up(Program& program);
void screen_down(Program& program);

}  // namespace scrivo
