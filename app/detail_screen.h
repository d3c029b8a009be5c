#pragma once
#include <cstdint>

#include "screen/control_codes.h"

namespace scrivo {

struct Program;

// What the detail screen has drawn that the next printer's values must blank.
struct DetailFlags {
    bool notes_shown = false;
    bool limited_box_shown = false;
};

// Key handler of the list screen: the selected printer's screen and its key loop.
void open_detail_screen(Program& program);
// The selected printer's screen, drawn without its menu line and key loop.
void draw_detail_screen(Program& program);

void show_printer_values(Program& program);
void clear_value_areas(Program& program);
// Writes a notes text in lines of at most 48 bytes from column 2 of rows 16-22.
void show_notes(Program& program, const std::uint8_t* notes);

inline constexpr int NOTES_FIRST_ROW = 16;
inline constexpr int NOTES_LINE_BUDGET = 49;
inline constexpr std::uint8_t NOTES_NEWLINE = 0x0A;

// Breaks a notes text into the lines that show_notes writes and calls
// line(row, begin, end) for each row it takes, an empty line included.
// Returns the first byte left unshown: the NUL when the whole text shows.
template <class Line>
const std::uint8_t* lay_out_notes(const std::uint8_t* notes, Line&& line) {
    const std::uint8_t* start = notes;
    for (int row = NOTES_FIRST_ROW;; ++row) {
        // Scan at most 49 bytes; a line ends at a NUL or NL, or else at the
        // last blank seen (the line start itself when there was none).
        const std::uint8_t* end = nullptr;
        const std::uint8_t* last_blank = start;
        for (int k = 0; k < NOTES_LINE_BUDGET; ++k) {
            if (start[k] == 0 || start[k] == NOTES_NEWLINE) {
                end = start + k;
                break;
            }
            if (start[k] == ' ') last_blank = start + k;
        }
        if (end == nullptr) end = last_blank;
        line(row, start, end);
        if (end == start) return start;  // an empty line ends the notes
        if (*end == 0) return end;
        start = end + 1;  // the NL or blank at the end is used up
        if (row == WINDOW_BOTTOM) return start;
    }
}

// Key handlers of the detail screen.
void previous_printer(Program& program);
void next_printer(Program& program);
void detail_help(Program& program);
void back_to_list(Program& program);

}  // namespace scrivo
