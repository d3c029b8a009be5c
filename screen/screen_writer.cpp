#include "screen/screen_writer.h"

#include <algorithm>

namespace scrivo {

namespace {

constexpr std::uint8_t FIRST_CONTROL = 0x07;
constexpr std::uint8_t LAST_CONTROL = 0x1D;
constexpr std::uint8_t AT_POSITION_MASK = 0x7F;
constexpr std::uint8_t AT_ROW_STATUS = 0x7F;

}  // namespace

// One entry per code from FIRST_CONTROL to LAST_CONTROL; nullptr does nothing.
const ScreenWriter::ControlRow ScreenWriter::control_table[] = {
    {0x07, &ScreenWriter::beep_code},           // CC_BEEP
    {0x08, &ScreenWriter::home_code},           // CC_HOME
    {0x09, &ScreenWriter::tab_blank_code},      // CC_TAB_BLANK
    {0x0A, &ScreenWriter::line_feed_step},      // CC_NEWLINE
    {0x0B, &ScreenWriter::erase_eol_code},      // CC_ERASE_EOL
    {0x0C, &ScreenWriter::clear_code},          // CC_CLEAR
    {0x0D, &ScreenWriter::return_code},         // CC_RETURN
    {0x0E, &ScreenWriter::blink_on_code},       // CC_BLINK_ON
    {0x0F, &ScreenWriter::blink_off_code},      // CC_BLINK_OFF
    {0x10, &ScreenWriter::at_code},             // CC_AT
    {0x11, nullptr},                            //
    {0x12, &ScreenWriter::reverse_on_code},     // CC_REVERSE_ON
    {0x13, &ScreenWriter::reverse_off_code},    // CC_REVERSE_OFF
    {0x14, &ScreenWriter::underline_on_code},   // CC_UNDERLINE_ON
    {0x15, &ScreenWriter::underline_off_code},  // CC_UNDERLINE_OFF
    {0x16, nullptr},                            //
    {0x17, &ScreenWriter::up_code},             // CC_UP
    {0x18, &ScreenWriter::advance_step},        // CC_RIGHT
    {0x19, &ScreenWriter::left_code},           // CC_LEFT
    {0x1A, &ScreenWriter::line_feed_step},      // CC_DOWN
    {0x1B, nullptr},                            //
    {0x1C, &ScreenWriter::bold_off_code},       // CC_BOLD_OFF
    {0x1D, &ScreenWriter::bold_on_code},        // CC_BOLD_ON
};

void ScreenWriter::put_char(std::uint8_t byte) {
    static_assert(std::size(control_table) == LAST_CONTROL - FIRST_CONTROL + 1);
    switch (parse_state) {
    case PARSE_LITERAL:
        glyph_step(byte);
        return;
    case PARSE_AT_COLUMN:
        pending_column = byte & AT_POSITION_MASK;
        parse_state = PARSE_AT_ROW;
        return;
    case PARSE_AT_ROW: {
        int row = byte & AT_POSITION_MASK;
        if (row == AT_ROW_STATUS) row = STATUS_ROW;
        place_step(WINDOW_TOP + row, pending_column);
        return;
    }
    default:
        break;
    }
    if (byte >= FIRST_CONTROL && byte <= LAST_CONTROL) {
        const ControlRow& row = control_table[byte - FIRST_CONTROL];
        if (row.operation != nullptr) (this->*row.operation)();
    } else if (byte == CC_LITERAL) {
        parse_state = PARSE_LITERAL;
    } else if (byte >= 0x1E) {
        glyph_step(byte);
    }
    // 0x00-0x06 do nothing at all.
}

void ScreenWriter::put_at(int column, int row) {
    put_char(CC_AT);
    put_char(column == 0 ? AT_ZERO : static_cast<std::uint8_t>(column));
    put_char(row == 0 ? AT_ZERO : static_cast<std::uint8_t>(row));
}

void ScreenWriter::print_text(const std::uint8_t* text) {
    while (*text != 0) put_char(*text++);
}

void ScreenWriter::status_message(const std::uint8_t* text) {
    static constexpr std::uint8_t status_prefix[] = {CC_AT, AT_ZERO, AT_STATUS_ROW, CC_ERASE_EOL, 0};
    print_text(status_prefix);
    if (text != nullptr) print_text(text);
}

void ScreenWriter::clear_rect(int column_a, int column_b, int row_a, int row_b) {
    const int left = std::min(column_a, column_b);
    const int right = std::min(std::max(column_a, column_b), SCREEN_COLUMNS - 1);
    const int top = WINDOW_TOP + std::min(row_a, row_b);
    const int bottom = std::min(WINDOW_TOP + std::max(row_a, row_b), SCREEN_ROWS - 1);
    if (left < 0 || top < 0 || left > right || top > bottom) return;
    display_.blank_rect(top, left, bottom, right, normal_attr);
}

void ScreenWriter::scroll_window(int lines) {
    if (lines == 0) {
        display_.blank_rect(WINDOW_TOP, 0, STATUS_ROW, WINDOW_RIGHT, normal_attr);
    } else {
        display_.scroll_up(WINDOW_TOP, 0, STATUS_ROW, WINDOW_RIGHT, lines, normal_attr);
    }
}

void ScreenWriter::reset_attributes() {
    normal_attr = ATTR_NORMAL;
    underline_attr = ATTR_UNDERLINE;
    reverse_attr = ATTR_REVERSE;
    current_attr = ATTR_NORMAL;
}

bool ScreenWriter::cursor_on_screen() const {
    return cursor_row < SCREEN_ROWS && cursor_column < SCREEN_COLUMNS;
}

void ScreenWriter::glyph_step(std::uint8_t byte) {
    // A glyph that falls outside the screen is not drawn; the cursor still moves on.
    if (cursor_on_screen()) display_.write_cells(byte, current_attr, 1);
    advance_step();
}

void ScreenWriter::advance_step() {
    const int column = cursor_column + 1;
    if (column <= WINDOW_RIGHT) {
        place_step(cursor_row, column);
    } else {
        line_feed_step();
    }
}

void ScreenWriter::line_feed_step() {
    if (cursor_row - WINDOW_TOP <= WINDOW_BOTTOM) {
        place_step(cursor_row + 1, 0);
    } else {
        // On the status line (or beyond it): rows 0-23 move up one line.
        scroll_window(1);
        place_step(cursor_row, 0);
    }
}

void ScreenWriter::place_step(int row, int column) {
    cursor_row = static_cast<std::uint8_t>(row);
    cursor_column = static_cast<std::uint8_t>(column);
    // Off the screen the visible cursor stays where it was.
    if (cursor_on_screen()) display_.set_cursor(cursor_row, cursor_column);
    parse_state = PARSE_TEXT;
}

void ScreenWriter::recompute_step() {
    std::uint8_t attr;
    if (attribute_flags & FLAG_REVERSE) {
        attr = reverse_attr;
    } else if (attribute_flags & FLAG_UNDERLINE) {
        attr = underline_attr;
    } else {
        attr = normal_attr & ~ATTR_BLINK;
    }
    if (attribute_flags & FLAG_BOLD) attr |= ATTR_BOLD;
    if (attribute_flags & FLAG_BLINK) attr |= ATTR_BLINK;
    current_attr = attr;
}

void ScreenWriter::write_blanks(int count) {
    if (!cursor_on_screen()) return;
    count = std::min(count, SCREEN_COLUMNS - cursor_column);
    if (count > 0) display_.write_cells(' ', normal_attr, count);
}

void ScreenWriter::beep_code() { display_.beep(); }
void ScreenWriter::home_code() { place_step(WINDOW_TOP, 0); }
void ScreenWriter::tab_blank_code() { write_blanks(8 - cursor_column % 8); }
void ScreenWriter::erase_eol_code() { write_blanks(WINDOW_RIGHT + 1 - cursor_column); }

void ScreenWriter::clear_code() {
    attribute_flags = 0;
    current_attr = normal_attr;
    scroll_window(0);
    place_step(WINDOW_TOP, 0);
}

void ScreenWriter::return_code() { place_step(cursor_row, 0); }
void ScreenWriter::at_code() { parse_state = PARSE_AT_COLUMN; }

void ScreenWriter::up_code() {
    if (cursor_row == WINDOW_TOP) {
        place_step(STATUS_ROW, 0);
    } else {
        place_step(cursor_row - 1, cursor_column);
    }
}

void ScreenWriter::left_code() {
    if (cursor_column == 0) {
        place_step(cursor_row - 1, WINDOW_RIGHT);
    } else {
        place_step(cursor_row, cursor_column - 1);
    }
}

void ScreenWriter::blink_on_code() { attribute_flags |= FLAG_BLINK; recompute_step(); }
void ScreenWriter::blink_off_code() { attribute_flags &= ~FLAG_BLINK; recompute_step(); }
void ScreenWriter::reverse_on_code() { attribute_flags |= FLAG_REVERSE; recompute_step(); }
void ScreenWriter::reverse_off_code() { attribute_flags &= ~FLAG_REVERSE; recompute_step(); }
void ScreenWriter::underline_on_code() { attribute_flags |= FLAG_UNDERLINE; recompute_step(); }
void ScreenWriter::underline_off_code() { attribute_flags &= ~FLAG_UNDERLINE; recompute_step(); }
void ScreenWriter::bold_off_code() { attribute_flags &= ~FLAG_BOLD; recompute_step(); }
void ScreenWriter::bold_on_code() { attribute_flags |= FLAG_BOLD; recompute_step(); }

}  // namespace scrivo
