#pragma once
#include <cstdint>

namespace scrivo {

struct Program;

// The list screen's selection and visible range.
struct ListState {
    std::uint16_t selected = 0;
    std::uint16_t first_visible = 0;  // the entry in the top-left cell; always even
    std::uint16_t end_visible = 40;   // always first_visible + 40; may exceed the count
    std::uint8_t home_count = 0;      // Home presses since the last move; wraps to 0
    bool redraw_pending = false;      // the next scroll_to_selection draws the page
};

void draw_list_entry(Program& program, std::uint16_t i);
void draw_list_page(Program& program);
void highlight_selection(Program& program);
void move_selection(Program& program, std::int16_t delta);
void scroll_to_selection(Program& program);

// Key handlers.
void move_left(Program& program);
void move_right(Program& program);
void move_up(Program& program);
void move_down(Program& program);
void home_prefix(Program& program);
void screen_up(Program& program);
void screen_down(Program& program);

}  // namespace scrivo
