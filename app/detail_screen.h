#pragma once

namespace scrivo {

struct Program;

// What the detail screen has drawn that a later printer may not overwrite.
struct DetailFlags {
    bool notes_shown = false;
    bool limited_box_shown = false;
};

// Key handler of the list screen: the selected printer's screen and its key loop.
void open_detail_screen(Program& program);

}  // namespace scrivo
