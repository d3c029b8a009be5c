/*
 * Keeps the screen's cells and cursor in memory, clipping each operation to the grid. Writes start
 * at the cursor, which only set_cursor moves.
 */
#include "screen/cell_grid.h"

#include <algorithm>

namespace scrivo {

namespace {

bool on_grid(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

}  // namespace

// A position off the grid leaves the cursor where it was.
void CellGrid::set_cursor(int row, int column) {
    if (!on_grid(row, column)) return;
    cursor_row = row;
    cursor_column = column;
}

// Nothing wraps: 5 cells from column 78 fill 78 and 79 only.
void CellGrid::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    for (int k = 0; k < count; ++k) {
        if (on_grid(cursor_row, cursor_column + k)) {
            cells[cursor_row][cursor_column + k] = Cell{character, attribute};
        }
    }
}

void CellGrid::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    for (int r = std::max(top, 0); r <= std::min(bottom, SCREEN_ROWS - 1); ++r) {
        for (int c = std::max(left, 0); c <= std::min(right, SCREEN_COLUMNS - 1); ++c) {
            cells[r][c] = Cell{' ', attribute};
        }
    }
}

void CellGrid::scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) {
    top = std::max(top, 0);
    bottom = std::min(bottom, SCREEN_ROWS - 1);
    left = std::max(left, 0);
    right = std::min(right, SCREEN_COLUMNS - 1);
    // Going downwards reads each source row before it is overwritten. For rows 0-4 and 2 lines,
    // rows 0-2 take 2-4, and 3-4 become blank.
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            cells[r][c] = r + lines <= bottom ? cells[r + lines][c] : Cell{' ', attribute};
        }
    }
}

}  // namespace scrivo
