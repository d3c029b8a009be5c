#pragma once
#include <cstdint>

namespace scrivo {

struct Program;

// What the detail screen has drawn that the next printer's values must blank.
struct DetailFlags {
    bool notes_shown = false;
    bool limited_box_shown = false;
};

// Key handler of the list screen: the selected printer's screen and its key loop.
void open_detail_screen(Program& program);

void show_printer_values(Program& program);
void clear_value_areas(Program& program);
// Writes a notes text in lines of at most 48 bytes from column 2 of rows 16-22.
void show_notes(Program& program, const std::uint8_t* notes);

// Key handlers of the detail screen.
void previous_printer(Program& program);
void next_printer(Program& program);
void detail_help(Program& program);
void back_to_list(Program& program);

}  // namespace scrivo
