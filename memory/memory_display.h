#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "screen/cell_grid.h"
#include "screen/display.h"

namespace scrivo {

// An 80x25 grid of code page 437 cells in memory: a complete display back end
// for tests. Every operation clips to the grid.
class MemoryDisplay final : public Display, public CellGrid {
public:
    void set_cursor(int row, int column) override {
        ++operations;
        CellGrid::set_cursor(row, column);
    }
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override {
        ++operations;
        CellGrid::write_cells(character, attribute, count);
    }
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override {
        ++operations;
        CellGrid::blank_rect(top, left, bottom, right, attribute);
    }
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override {
        ++operations;
        CellGrid::scroll_up(top, left, bottom, right, lines, attribute);
    }
    void beep() override { ++beeps; }
    void flush() override { ++flushes; }

    const Cell& at(int row, int column) const { return cells[row][column]; }
    // A row's text as UTF-8 (code page 437 pictures), trailing blanks removed.
    std::string text_row(int row) const;
    // A row's attributes, one letter per cell: '.' normal, 'B' bold,
    // 'U' underline, 'V' bold underline, 'R' reverse, 'S' bold reverse,
    // 'K' any blinking attribute, '?' any other.
    std::string attribute_row(int row) const;
    // The row's bytes as they are, for exact comparisons.
    std::string bytes_row(int row) const;

    int beeps = 0;
    int flushes = 0;
    int operations = 0;  // cursor moves, writes, blanks and scrolls
};

char attribute_letter(std::uint8_t attribute);

}  // namespace scrivo
