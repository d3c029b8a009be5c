/*
 * Turns one printer's detail screen, or just its name, into plain text. The screen is drawn by the
 * program's own drawing code into memory and read back row by row. Both paths end in the same
 * conversion, which trims a row and maps its code page 437 bytes to the charset asked for.
 */
#include "terminal/printer_text.h"

#include <vector>

#include "app/detail_screen.h"
#include "app/program.h"
#include "memory/fake_clock.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"
#include "screen/cp437.h"
#include "terminal/glyphs.h"

namespace scrivo::term {
namespace {

constexpr int MENU_ROW = 23;

// Only spaces at the end go, so "AB  " gives "AB" and a blank row gives an empty string, which
// lets the screen's caller drop empty rows at the bottom.
std::string text_of(const std::uint8_t* bytes, std::size_t n, TextCharset charset) {
    while (n > 0 && bytes[n - 1] == ' ') --n;
    std::string out;
    for (std::size_t k = 0; k < n; ++k) {
        if (charset == TextCharset::ascii) {
            out += ascii_glyph(bytes[k]);
        } else {
            append_cp437_utf8(out, bytes[k]);
        }
    }
    return out;
}

}  // namespace

std::string printer_screen_text(const PrinterTable& table, int entry, TextCharset charset) {
    // The program draws the screen on the in-memory display, exactly as on any other.
    MemoryDisplay display;
    ScriptedKeys keys;
    FakeClock clock;
    Program program(display, keys, clock, table);
    program.list.selected = static_cast<std::uint16_t>(entry);
    draw_detail_screen(program);
    std::vector<std::string> rows;
    for (int r = 0; r < MENU_ROW; ++r) {
        const std::string bytes = display.bytes_row(r);
        rows.push_back(text_of(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), charset));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

std::string printer_name_text(const PrinterTable& table, int entry, TextCharset charset) {
    const std::uint8_t* name = table.entry_name(static_cast<unsigned>(entry));
    // The length is not stored: the name must end in a zero byte.
    std::size_t n = 0;
    while (name[n] != 0) ++n;
    return text_of(name, n, charset);
}

}  // namespace scrivo::term
