#pragma once
// The screens of a scenario as a file, for the ncurses replayer: per frame,
// 25 x 80 cells of (Unicode code point, 16 bits little-endian; style bits:
// 1 bold, 2 underline, 4 blink, 8 reverse), then cursor row, cursor column
// and the number of bells, one byte each.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "screen/attribute.h"

namespace scrivo::bench {

// The style bits of an attribute byte, as every display shows it.
constexpr std::uint8_t style_bits(std::uint8_t attribute) {
    const AttributeStyle a = decode_attribute(attribute);
    return static_cast<std::uint8_t>((a.bold ? 1 : 0) | (a.underline ? 2 : 0) | (a.blink ? 4 : 0) |
                                     (a.reverse ? 8 : 0));
}

inline constexpr int FILE_ROWS = 25;
inline constexpr int FILE_COLUMNS = 80;

struct FileCell {
    char16_t code_point = u' ';
    std::uint8_t style = 0;
};

struct FileScreen {
    FileCell cells[FILE_ROWS][FILE_COLUMNS];
    int cursor_row = 0;
    int cursor_column = 0;
    int beeps = 0;
};

inline void write_screens(const std::string& path, const std::vector<FileScreen>& screens) {
    std::ofstream out(path, std::ios::binary);
    for (const FileScreen& s : screens) {
        for (const auto& row : s.cells) {
            for (const FileCell& c : row) {
                out.put(static_cast<char>(c.code_point & 0xFF));
                out.put(static_cast<char>(c.code_point >> 8));
                out.put(static_cast<char>(c.style));
            }
        }
        out.put(static_cast<char>(s.cursor_row));
        out.put(static_cast<char>(s.cursor_column));
        out.put(static_cast<char>(s.beeps));
    }
}

inline std::vector<FileScreen> read_screens(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<FileScreen> screens;
    const auto byte = [&] { return static_cast<std::uint8_t>(in.get()); };
    while (in.peek() != std::ifstream::traits_type::eof()) {
        FileScreen s;
        for (auto& row : s.cells) {
            for (FileCell& c : row) {
                const std::uint8_t low = byte();
                const std::uint8_t high = byte();
                c.code_point = static_cast<char16_t>(low | high << 8);
                c.style = byte();
            }
        }
        s.cursor_row = byte();
        s.cursor_column = byte();
        s.beeps = byte();
        if (!in) break;
        screens.push_back(s);
    }
    return screens;
}

}  // namespace scrivo::bench
