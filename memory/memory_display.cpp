#include "memory/memory_display.h"

#include "screen/cp437.h"

namespace scrivo {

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
