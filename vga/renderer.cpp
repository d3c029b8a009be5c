#include "vga/renderer.h"

#include "screen/attribute.h"
#include "vga/font.h"

namespace scrivo::vga {

namespace {

// The line-drawing characters, whose ninth pixel column repeats the eighth so
// that horizontal lines join from cell to cell; every other character has a
// blank ninth column.
constexpr bool repeats_eighth_column(std::uint8_t character) {
    return character >= 0xC0 && character <= 0xDF;
}

// VGA text-mode frames a second, in thousandths: 70.086 Hz.
constexpr std::int64_t FRAMES_PER_KILOSECOND = 70086;
constexpr std::int64_t FRAMES_PER_CURSOR_HALF = 8;
constexpr std::int64_t FRAMES_PER_BLINK_HALF = 16;

std::int64_t frame_at(std::chrono::milliseconds time) {
    return time.count() * FRAMES_PER_KILOSECOND / 1'000'000;
}

}  // namespace

CellLook look_of(std::uint8_t attribute, Look look) {
    const AttributeStyle style = decode_attribute(attribute);
    if (look == Look::colour) {
        return {vga_palette[style.foreground], vga_palette[style.background], false, style.blink};
    }
    if (style.reverse) return {mono_dark, mono_normal, false, style.blink};
    // A foreground of colour 0 (black, or dark grey with intensity) lights no phosphor.
    if ((style.foreground & 0x07) == 0) return {mono_dark, mono_dark, false, style.blink};
    return {style.bold ? mono_bright : mono_normal, mono_dark, style.underline, style.blink};
}

BlinkPhase blink_phase_at(std::chrono::milliseconds time) {
    const std::int64_t frame = frame_at(time);
    return {frame / FRAMES_PER_CURSOR_HALF % 2 == 0, frame / FRAMES_PER_BLINK_HALF % 2 == 0};
}

std::chrono::milliseconds next_blink_edge(std::chrono::milliseconds time) {
    // Both phases change on multiples of the cursor's half cycle.
    const std::int64_t next_frame = (frame_at(time) / FRAMES_PER_CURSOR_HALF + 1) * FRAMES_PER_CURSOR_HALF;
    // The first whole millisecond at which frame_at reaches next_frame.
    const std::int64_t ms = (next_frame * 1'000'000 + FRAMES_PER_KILOSECOND - 1) / FRAMES_PER_KILOSECOND;
    return std::chrono::milliseconds(ms);
}

void render_cell(const CellRows& cells, int row, int column, Cursor cursor, Look look, BlinkPhase phase,
                 Picture& out) {
    const Cell cell = cells[row][column];
    const CellLook cl = look_of(cell.attribute, look);
    const bool glyph_shown = !cl.blink || phase.blinking_shown;
    const Rgba ink = glyph_shown ? cl.foreground : cl.background;
    const bool cursor_here =
        cursor.visible && phase.cursor_shown && cursor.row == row && cursor.column == column;
    const Glyph& glyph = font_glyphs[cell.character];
    Rgba* origin =
        &out.pixels[std::size_t(row) * CELL_HEIGHT * PICTURE_WIDTH + std::size_t(column) * CELL_WIDTH];
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        Rgba* line = origin + std::size_t(y) * PICTURE_WIDTH;
        const bool cursor_line = cursor_here && y >= CURSOR_FIRST_ROW && y <= CURSOR_LAST_ROW;
        if (cursor_line) {
            // The cursor shows in the cell's foreground colour even while a blinking glyph is hidden.
            for (int x = 0; x < CELL_WIDTH; ++x) line[x] = cl.foreground;
            continue;
        }
        if (cl.underline && y == UNDERLINE_ROW) {
            for (int x = 0; x < CELL_WIDTH; ++x) line[x] = ink;
            continue;
        }
        const std::uint8_t bits = glyph[y];
        for (int x = 0; x < GLYPH_WIDTH; ++x) line[x] = (bits & (0x80u >> x)) ? ink : cl.background;
        line[8] = repeats_eighth_column(cell.character) && (bits & 0x01) ? ink : cl.background;
    }
}

void render(const CellRows& cells, Cursor cursor, Look look, BlinkPhase phase, Picture& out) {
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            render_cell(cells, row, column, cursor, look, phase, out);
        }
    }
}

bool has_blinking(const CellRows& cells, Cursor cursor) {
    if (cursor.visible) return true;
    for (const auto& row : cells) {
        for (const Cell& cell : row) {
            if (cell.attribute & ATTR_BLINK) return true;
        }
    }
    return false;
}

}  // namespace scrivo::vga
