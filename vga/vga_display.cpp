#include "vga/vga_display.h"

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
    changed_ = true;
}

BlinkPhase VgaDisplay::phase_at(milliseconds since_start) const {
    return blinking_ ? blink_phase_at(since_start) : BlinkPhase{};
}

bool VgaDisplay::picture_blinks() const { return blinking_ && has_blinking(grid_.cells, cursor()); }

std::optional<milliseconds> VgaDisplay::next_blink_edge(milliseconds since_start) const {
    if (!picture_blinks()) return std::nullopt;
    return vga::next_blink_edge(since_start);
}

void VgaDisplay::present_if_changed(milliseconds since_start, bool force) {
    const BlinkPhase phase = phase_at(since_start);
    // A phase change nobody can see (nothing blinks) draws nothing.
    const bool blink_changed = phase != shown_phase_ && picture_blinks();
    if (!changed_ && !force && !blink_changed) return;
    render(grid_.cells, cursor(), look_, phase, picture_);
    shown_phase_ = phase;
    changed_ = false;
    present(picture_);
}

}  // namespace scrivo::vga
