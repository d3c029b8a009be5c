#pragma once
#include <array>
#include <cstdint>

#include "screen/attribute.h"
#include "screen/display.h"

namespace scrivo {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = ATTR_NORMAL;
    friend bool operator==(Cell, Cell) = default;
};

using CellRows = std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS>;

// The 80x25 cells and the cursor that the Display operations act on, every
// operation clipped to the grid: the screen as a back end keeps it.
class CellGrid {
public:
    void set_cursor(int row, int column);
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count);
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute);
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute);

    CellRows cells{};
    int cursor_row = 0;
    int cursor_column = 0;
};

}  // namespace scrivo
