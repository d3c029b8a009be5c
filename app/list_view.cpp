#include "app/list_view.h"

#include "app/program.h"

namespace scrivo {

// Placeholders until the list screen is built.
void draw_list_entry(Program&, std::uint16_t) {}
void draw_list_page(Program& program) { program.list.redraw_pending = false; }
void highlight_selection(Program&) {}
void move_selection(Program&, std::int16_t) {}
void scroll_to_selection(Program&) {}
void move_left(Program&) {}
void move_right(Program&) {}
void move_up(Program&) {}
void move_down(Program&) {}
void home_prefix(Program&) {}
void screen_up(Program&) {}
void screen_down(Program&) {}

}  // namespace scrivo
