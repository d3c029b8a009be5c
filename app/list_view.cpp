#include "app/list_view.h"

#include <algorithm>

#include "app/program.h"

namespace scrivo {

namespace {

constexpr int FIRST_LIST_ROW = 2;
constexpr int CELL_WIDTH = 36;
constexpr int RIGHT_CELL_COLUMN = 41;

// A step past the top edge brings the entry 20 before the old top-left one to
// the top row; a step past the bottom edge brings the entry 20 after
// end_visible to the bottom row, which makes forward scrolls two entries longer.
constexpr int BACKWARD_REACH = 20;
constexpr int FORWARD_REACH = 20;

// CC_AT to the first character of entry i's cell.
void place_at_cell(ScreenWriter& screen, const ListState& list, std::uint16_t i) {
    screen.put_at(i % 2 == 0 ? 0 : RIGHT_CELL_COLUMN, FIRST_LIST_ROW + (i - list.first_visible) / 2);
}

int last_entry(const Program& program) { return program.table.entry_count() - 1; }

// The visible range moves by whole rows: an even number of entries.
int round_down_even(int n) { return n & ~1; }
int round_up_even(int n) { return (n + 1) & ~1; }

}  // namespace

void draw_list_entry(Program& program, std::uint16_t i) {
    ScreenWriter& screen = program.screen;
    place_at_cell(screen, program.list, i);
    const std::uint8_t* name = program.table.entry_name(i);
    int length = 0;
    for (; name[length] != 0; ++length) screen.put_char(name[length]);
    // Blanks pad the cell, in the current attributes, so a highlight covers all of it.
    for (; length < CELL_WIDTH; ++length) screen.put_char(' ');
}

void draw_list_page(Program& program) {
    ListState& list = program.list;
    const int count = program.table.entry_count();
    int i = list.first_visible;
    while (i < list.end_visible && i < count) {
        draw_list_entry(program, static_cast<std::uint16_t>(i++));
        if (i >= list.end_visible || i >= count) {
            // A lone left cell: blank whatever stood to its right.
            program.screen.put_char(CC_ERASE_EOL);
            break;
        }
        program.screen.print_text(separator_text);
        draw_list_entry(program, static_cast<std::uint16_t>(i++));
    }
    list.redraw_pending = false;
}

void highlight_selection(Program& program) {
    ScreenWriter& screen = program.screen;
    screen.put_char(CC_REVERSE_ON);
    draw_list_entry(program, program.list.selected);
    screen.put_char(CC_REVERSE_OFF);
    place_at_cell(screen, program.list, program.list.selected);
}

void move_selection(Program& program, std::int16_t delta) {
    ListState& list = program.list;
    const std::uint16_t old = list.selected;
    list.selected = static_cast<std::uint16_t>(std::clamp(list.selected + delta, 0, last_entry(program)));
    draw_list_entry(program, old);
    scroll_to_selection(program);
}

void scroll_to_selection(Program& program) {
    ListState& list = program.list;
    if (list.selected < list.first_visible) {
        int target = std::max(list.first_visible - BACKWARD_REACH, 0);
        if (list.selected <= target) target = list.selected;
        const int amount = round_down_even(list.first_visible - target + 1);
        list.first_visible = static_cast<std::uint16_t>(list.first_visible - amount);
        list.end_visible = static_cast<std::uint16_t>(list.end_visible - amount);
        draw_list_page(program);
    } else if (list.selected >= list.end_visible) {
        int target = std::min(list.end_visible + FORWARD_REACH, last_entry(program));
        if (list.selected >= target) target = list.selected;
        const int amount = round_up_even(target - list.end_visible + 1);
        list.first_visible = static_cast<std::uint16_t>(list.first_visible + amount);
        list.end_visible = static_cast<std::uint16_t>(list.end_visible + amount);
        draw_list_page(program);
    } else if (list.redraw_pending) {
        draw_list_page(program);
    }
    highlight_selection(program);
    list.home_count = 0;
}

int list_entry_at(const Program& program, int row, int column) {
    const ListState& list = program.list;
    if (row < FIRST_LIST_ROW || row >= FIRST_LIST_ROW + PAGE_ENTRIES / 2) return -1;
    const int left = list.first_visible + 2 * (row - FIRST_LIST_ROW);
    int entry = -1;
    if (column >= 0 && column < CELL_WIDTH) entry = left;
    if (column >= RIGHT_CELL_COLUMN && column < RIGHT_CELL_COLUMN + CELL_WIDTH) entry = left + 1;
    return entry < program.table.entry_count() ? entry : -1;
}

void select_entry(Program& program, std::uint16_t i) {
    move_selection(program, static_cast<std::int16_t>(i - program.list.selected));
}

void move_left(Program& program) { move_selection(program, -1); }
void move_right(Program& program) { move_selection(program, +1); }

void move_up(Program& program) {
    if (program.list.home_count == 0) {
        move_selection(program, -2);
    } else {
        screen_up(program);
    }
}

void move_down(Program& program) {
    if (program.list.home_count == 0) {
        move_selection(program, +2);
    } else {
        screen_down(program);
    }
}

void home_prefix(Program& program) {
    // Eight bits: the 256th press brings the count back to 0.
    ++program.list.home_count;
}

void screen_up(Program& program) {
    const ListState& list = program.list;
    int delta;
    if (list.home_count >= 2) {
        delta = -list.selected;  // to entry 0
    } else if (list.selected != list.first_visible) {
        delta = list.first_visible - list.selected;  // to the top-left cell
    } else {
        delta = -PAGE_ENTRIES;  // one screen up
    }
    move_selection(program, static_cast<std::int16_t>(delta));
}

void screen_down(Program& program) {
    const ListState& list = program.list;
    const int bottom_left = list.end_visible - 2;
    int delta;
    if (list.home_count >= 2) {
        delta = last_entry(program) - list.selected;  // to the last entry
    } else if (list.selected < bottom_left) {
        delta = bottom_left - list.selected;  // to the bottom row's left cell
    } else {
        delta = bottom_left - list.selected + PAGE_ENTRIES;  // to the next screen's bottom row
    }
    move_selection(program, static_cast<std::int16_t>(delta));
}

}  // namespace scrivo
