#include "memory/memory_display.h"

#include <algorithm>

#include "screen/cp437.h"

namespace scrivo {

namespace {

bool on_grid(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

}  // namespace

void MemoryDisplay::set_cursor(int row, int column) {
    if (!on_grid(row, column)) return;
    cursor_row = row;
    cursor_column = column;
}

void MemoryDisplay::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    for (int k = 0; k < count; ++k) {
        if (on_grid(cursor_row, cursor_column + k)) {
            cells[cursor_row][cursor_column + k] = Cell{character, attribute};
        }
    }
}

void MemoryDisplay::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    for (int r = std::max(top, 0); r <= std::min(bottom, SCREEN_ROWS - 1); ++r) {
        for (int c = std::max(left, 0); c <= std::min(right, SCREEN_COLUMNS - 1); ++c) {
            cells[r][c] = Cell{' ', attribute};
        }
    }
}

void MemoryDisplay::scroll_up(int top, int left, int bottom, int right, int lines,
                              std::uint8_t attribute) {
    top = std::max(top, 0);
    bottom = std::min(bottom, SCREEN_ROWS - 1);
    left = std::max(left, 0);
    right = std::min(right, SCREEN_COLUMNS - 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            cells[r][c] = r + lines <= bottom ? cells[r + lines][c] : Cell{' ', attribute};
        }
    }
}

std::string MemoryDisplay::text_row(int row) const {
    std::string out;
    for (const Cell& cell : cells[row]) append_cp437_utf8(out, cell.character);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string MemoryDisplay::attribute_row(int row) const {
    std::string out;
    for (const Cell& cell : cells[row]) out.push_back(attribute_letter(cell.attribute));
    return out;
}

std::string MemoryDisplay::bytes_row(int row) const {
    std::string out;
    for (const Cell& cell : cells[row]) out.push_back(static_cast<char>(cell.character));
    return out;
}

char attribute_letter(std::uint8_t attribute) {
    if (attribute & 0x80) return 'K';
    switch (attribute) {
    case 0x07: return '.';
    case 0x0F: return 'B';
    case 0x01: return 'U';
    case 0x09: return 'V';
    case 0x70: return 'R';
    case 0x78: return 'S';
    default: return '?';
    }
}

}  // namespace scrivo
