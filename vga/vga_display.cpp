/*
 * Turns writes to a text grid into a picture that is redrawn cell by cell. The writing methods
 * alter the grid and raise changed_, drawing nothing themselves. present_if_changed then works out
 * the blink phase, has draw_changes compare the grid with the copy kept from the last drawing, and
 * hands the picture to the back end. That copy and shown_phase_ together describe the pixels now
 * in picture_, so they must be updated with it.
 */
#include "vga/vga_display.h"

#include <algorithm>

namespace scrivo::vga {

using std::chrono::milliseconds;

void VgaDisplay::set_cursor(int row, int column) {
    grid_.set_cursor(row, column);
    changed_ = true;
}

void VgaDisplay::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    grid_.write_cells(character, attribute, count);
    changed_ = true;
}

void VgaDisplay::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    grid_.blank_rect(top, left, bottom, right, attribute);
    changed_ = true;
}

void VgaDisplay::scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) {
    grid_.scroll_up(top, left, bottom, right, lines, attribute);
    changed_ = true;
}

void VgaDisplay::use_look(Look look) {
    look_ = look;
    changed_ = true;
}

void VgaDisplay::hold_still_without_cursor() {
    cursor_shown_ = false;
    blinking_ = false;
    // Needed because picture_blinks is false from here on, so no phase change would trigger the
    // last drawing. That drawing also brings back characters caught in their hidden half, as
    // phase_at now reports both shown.
    changed_ = true;
}

BlinkPhase VgaDisplay::phase_at(milliseconds since_start) const {
    return blinking_ ? blink_phase_at(since_start) : BlinkPhase{};
}

bool VgaDisplay::picture_blinks() const { return blinking_ && has_blinking(grid_.cells, cursor()); }

std::optional<milliseconds> VgaDisplay::next_blink_edge(milliseconds since_start) const {
    if (!picture_blinks()) return std::nullopt;
    // Without the qualifier the name would find this method itself and recurse.
    return vga::next_blink_edge(since_start);
}

void VgaDisplay::present_if_changed(milliseconds since_start, bool force) {
    const BlinkPhase phase = phase_at(since_start);
    // A phase change nobody can see (nothing blinks) draws nothing.
    const bool blink_changed = phase != shown_phase_ && picture_blinks();
    if (!changed_ && !force && !blink_changed) return;
    // Must run before shown_phase_ is replaced, since it compares the new phase with the old one.
    draw_changes(phase);
    shown_phase_ = phase;
    changed_ = false;
    present(picture_);
}

namespace {

// Whether the cursor's underline stands in this cell.
bool cursor_drawn_at(Cursor cursor, BlinkPhase phase, int row, int column) {
    return cursor.visible && phase.cursor_shown && cursor.row == row && cursor.column == column;
}

}  // namespace

void VgaDisplay::draw_changes(BlinkPhase phase) {
    const Cursor now = cursor();
    // A new look can recolour cells whose bytes are unchanged, which the comparison below would
    // miss.
    if (!drawn_ || drawn_->look != look_) {
        render(grid_.cells, now, look_, phase, picture_);
        drawn_ = Drawn{grid_.cells, now, look_};
        changed_area_ = WHOLE_PICTURE;
        return;
    }
    // A cell's pixels follow from the cell, the cursor's underline in it and,
    // for a blinking character, the blink half.
    const bool blink_half_changed = phase.blinking_shown != shown_phase_.blinking_shown;
    // Inverted bounds: the first redrawn cell sets all four, and bottom stays -1 if there is none.
    int top = SCREEN_ROWS, left = SCREEN_COLUMNS, bottom = -1, right = -1;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const Cell cell = grid_.cells[row][column];
            const bool same = cell == drawn_->cells[row][column] &&
                              cursor_drawn_at(now, phase, row, column) ==
                                  cursor_drawn_at(drawn_->cursor, shown_phase_, row, column) &&
                              !(blink_half_changed && (cell.attribute & ATTR_BLINK));
            if (same) continue;
            render_cell(grid_.cells, row, column, now, look_, phase, picture_);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    drawn_->cells = grid_.cells;
    drawn_->cursor = now;
    // One rectangle spans all redrawn cells: cells (2,5) and (4,3) as row and column give x 27, y
    // 32, width 27, height 48.
    changed_area_ = bottom < 0
                        ? PictureArea{}
                        : PictureArea{left * CELL_WIDTH, top * CELL_HEIGHT, (right - left + 1) * CELL_WIDTH,
                                      (bottom - top + 1) * CELL_HEIGHT};
}

}  // namespace scrivo::vga
