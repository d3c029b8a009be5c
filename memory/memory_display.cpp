#include "memory/memory_display.h"

#include "screen/attribute.h"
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
    // Whole bytes, not styles: a golden screen shows a byte the screens never
    // write as '?', even where a display would show it like one they do.
    if (decode_attribute(attribute).blink) return 'K';
    switch (attribute) {
    case ATTR_NORMAL: return '.';
    case ATTR_NORMAL | ATTR_BOLD: return 'B';
    case ATTR_UNDERLINE: return 'U';
    case ATTR_UNDERLINE | ATTR_BOLD: return 'V';
    case ATTR_REVERSE: return 'R';
    case ATTR_REVERSE | ATTR_BOLD: return 'S';
    default: return '?';
    }
}

}  // namespace scrivo
