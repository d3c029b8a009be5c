#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

#include "screen/cell_grid.h"
#include "vga/palette.h"

namespace scrivo::vga {

// The VGA text mode: 80x25 cells of 9x16 pixels.
inline constexpr int CELL_WIDTH = 9;
inline constexpr int CELL_HEIGHT = 16;
inline constexpr int PICTURE_WIDTH = SCREEN_COLUMNS * CELL_WIDTH;  // 720
inline constexpr int PICTURE_HEIGHT = SCREEN_ROWS * CELL_HEIGHT;   // 400

// The cursor is an underline over these pixel rows of its cell.
inline constexpr int CURSOR_FIRST_ROW = 14;
inline constexpr int CURSOR_LAST_ROW = 15;
// A monochrome display underlines on this pixel row.
inline constexpr int UNDERLINE_ROW = 15;

enum class Look : std::uint8_t {
    colour,  // the VGA palette
    mono,    // a monochrome display: underline, intensity, reverse, blink
};

// How an attribute byte shows a cell.
struct CellLook {
    Rgba foreground;
    Rgba background;
    bool underline = false;
    bool blink = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};
CellLook look_of(std::uint8_t attribute, Look look);

// Which half of their blink cycle the cursor and the blinking characters are in.
struct BlinkPhase {
    bool cursor_shown = true;
    bool blinking_shown = true;
    friend bool operator==(BlinkPhase, BlinkPhase) = default;
};

// The adapter counts frames at about 70 a second; the cursor changes every 8
// frames, blinking characters every 16. Times count from any fixed start.
BlinkPhase blink_phase_at(std::chrono::milliseconds time);
// The first time after `time` at which the phase changes.
std::chrono::milliseconds next_blink_edge(std::chrono::milliseconds time);

struct Cursor {
    int row = 0;
    int column = 0;
    bool visible = true;
};

// 720x400 pixels, row by row from the top left.
struct Picture {
    std::vector<Rgba> pixels = std::vector<Rgba>(std::size_t(PICTURE_WIDTH) * PICTURE_HEIGHT);
    Rgba at(int x, int y) const { return pixels[std::size_t(y) * PICTURE_WIDTH + x]; }
    friend bool operator==(const Picture&, const Picture&) = default;
};

// A rectangle of the picture, in its pixels.
struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PictureArea&, const PictureArea&) = default;
};

inline constexpr PictureArea WHOLE_PICTURE{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};

// Draws the whole screen: every cell in its look, the cursor on its cell.
void render(const CellRows& cells, Cursor cursor, Look look, BlinkPhase phase, Picture& out);
// Draws one cell (with the cursor if it stands there).
void render_cell(const CellRows& cells, int row, int column, Cursor cursor, Look look, BlinkPhase phase,
                 Picture& out);

// Whether the picture of these cells changes with the blink phase at all.
bool has_blinking(const CellRows& cells, Cursor cursor);

}  // namespace scrivo::vga
