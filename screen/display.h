#pragma once
#include <cstdint>

namespace scrivo {

// The text display that a back end provides: an 80 by 25 screen of code
// page 437 characters with PC text-mode attribute bytes and a visible cursor.
// Rows are 0-24, columns 0-79; the screen writer never passes a position
// outside that range. One of the three interfaces a back end implements,
// with the key source and the clock: CONTRIBUTING.md, "What a back end
// implements".
class Display {
public:
    virtual ~Display() = default;

    // Place the visible cursor; the contents do not change.
    virtual void set_cursor(int row, int column) = 0;
    // count (1-80) copies of the character from the cursor rightwards; the cursor does not move.
    virtual void write_cells(std::uint8_t character, std::uint8_t attribute, int count) = 0;
    // Every cell of the rectangle (ends included) becomes a blank with the attribute.
    virtual void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) = 0;
    // Move the rectangle up by lines rows; the freed bottom rows become blanks.
    virtual void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) = 0;
    virtual void beep() = 0;

    // Make everything drawn so far visible. Called before every wait for a
    // key or for time.
    virtual void flush() = 0;
};

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

}  // namespace scrivo
