/*
 * Interprets bytes one at a time as glyphs, control codes or position bytes and turns them into
 * calls on the display. put_char is the entry: the parse state decides how the byte is read, then
 * a control code is dispatched through a member-pointer table. Cursor movement funnels into
 * place_step, which stores the position, moves the visible cursor and ends any pending sequence.
 * Attribute codes change flags, from which recompute_step derives the attribute for later glyphs.
 */
#include "screen/screen_writer.h"

#include <algorithm>

namespace scrivo {

namespace {

constexpr std::uint8_t FIRST_CONTROL = CC_BEEP;
constexpr std::uint8_t LAST_CONTROL = CC_BOLD_ON;
constexpr std::uint8_t FIRST_GLYPH = 0x1E;  // bytes from here to 0xFE are glyphs

}  // namespace

// One row per code from FIRST_CONTROL to LAST_CONTROL, in code order; the
// codes without an operation have none.
// clang-format off
constexpr ScreenWriter::ControlRow ScreenWriter::control_table[] = {
    {CC_BEEP,          &ScreenWriter::beep_code},
    {CC_HOME,          &ScreenWriter::home_code},
    {CC_TAB_BLANK,     &ScreenWriter::tab_blank_code},
    {CC_NEWLINE,       &ScreenWriter::line_feed_step},
    {CC_ERASE_EOL,     &ScreenWriter::erase_eol_code},
    {CC_CLEAR,         &ScreenWriter::clear_code},
    {CC_RETURN,        &ScreenWriter::return_code},
    {CC_BLINK_ON,      &ScreenWriter::blink_on_code},
    {CC_BLINK_OFF,     &ScreenWriter::blink_off_code},
    {CC_AT,            &ScreenWriter::at_code},
    {0x11,             nullptr},  // no operation
    {CC_REVERSE_ON,    &ScreenWriter::reverse_on_code},
    {CC_REVERSE_OFF,   &ScreenWriter::reverse_off_code},
    {CC_UNDERLINE_ON,  &ScreenWriter::underline_on_code},
    {CC_UNDERLINE_OFF, &ScreenWriter::underline_off_code},
    {0x16,             nullptr},  // no operation
    {CC_UP,            &ScreenWriter::up_code},
    {CC_RIGHT,         &ScreenWriter::advance_step},
    {CC_LEFT,          &ScreenWriter::left_code},
    {CC_DOWN,          &ScreenWriter::line_feed_step},
    {0x1B,             nullptr},  // no operation
    {CC_BOLD_OFF,      &ScreenWriter::bold_off_code},
    {CC_BOLD_ON,       &ScreenWriter::bold_on_code},
};
// clang-format on

// put_char indexes the table by code, so row k must hold code FIRST_CONTROL + k.
constexpr bool ScreenWriter::control_rows_in_code_order() {
    // A missing or extra row fails here, so put_char's range test is enough to keep its index
    // inside the table.
    if (std::size(control_table) != LAST_CONTROL - FIRST_CONTROL + 1) return false;
    for (std::size_t k = 0; k < std::size(control_table); ++k) {
        if (control_table[k].code != FIRST_CONTROL + k) return false;
    }
    return true;
}

void ScreenWriter::put_char(std::uint8_t byte) {
    // Checked at compile time, inside a member because the checking function is private.
    static_assert(control_rows_in_code_order());
    switch (parse_state) {
    // The literal state lasts for one byte: glyph_step ends in place_step, which sets PARSE_TEXT
    // again.
    case PARSE_LITERAL: glyph_step(byte); return;
    case PARSE_AT_COLUMN:
        // A 0 arrives as 0x80, since a zero byte would end a text; the mask turns it back into 0.
        pending_column = byte & AT_POSITION_MASK;
        parse_state = PARSE_AT_ROW;
        return;
    case PARSE_AT_ROW: {
        int row = byte & AT_POSITION_MASK;
        if (row == (AT_STATUS_ROW & AT_POSITION_MASK)) row = STATUS_ROW;
        place_step(WINDOW_TOP + row, pending_column);
        return;
    }
    default: break;
    }
    if (byte >= FIRST_CONTROL && byte <= LAST_CONTROL) {
        // Byte 0x11 gives index 0x11 - 0x07 = 10, whose null operation makes it a no-op.
        const ControlRow& row = control_table[byte - FIRST_CONTROL];
        if (row.operation != nullptr) (this->*row.operation)();
    } else if (byte == CC_LITERAL) {
        // Tested before the glyph range, which has no upper bound and would otherwise draw this
        // byte.
        parse_state = PARSE_LITERAL;
    } else if (byte >= FIRST_GLYPH) {
        glyph_step(byte);
    }
    // 0x00-0x06 do nothing at all.
}

// Needs parse_state to be PARSE_TEXT: after a pending literal, CC_AT itself would be drawn as a
// glyph.
void ScreenWriter::put_at(int column, int row) {
    put_char(CC_AT);
    put_char(at_position(column));
    put_char(at_position(row));
}

void ScreenWriter::print_text(const std::uint8_t* text) {
    while (*text != 0) put_char(*text++);
}

// With a null text the line is just blanked. A text that runs past the last column reaches
// line_feed_step, which scrolls the window.
void ScreenWriter::status_message(const std::uint8_t* text) {
    print_inline(STATUS_PREFIX);
    if (text != nullptr) print_text(text);
}

void ScreenWriter::clear_rect(int column_a, int column_b, int row_a, int row_b) {
    const int left = std::min(column_a, column_b);
    const int right = std::min(std::max(column_a, column_b), SCREEN_COLUMNS - 1);
    const int top = WINDOW_TOP + std::min(row_a, row_b);
    const int bottom = std::min(WINDOW_TOP + std::max(row_a, row_b), SCREEN_ROWS - 1);
    // The far edges are clipped but the near ones are not: on 80 columns, 70 and 90 blank 70-79,
    // while 85 and 90 give left 85, right 79 and blank nothing.
    if (left < 0 || top < 0 || left > right || top > bottom) return;
    display_.blank_rect(top, left, bottom, right, normal_attr);
}

// Leaves cursor_row and cursor_column alone, so line_feed_step and clear_code call place_step
// afterwards.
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

// Both fields are unsigned, so the upper bounds suffice.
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
    // A line feed on the window's last row moves onto the status line without scrolling; the next
    // one scrolls.
    if (cursor_row - WINDOW_TOP <= WINDOW_BOTTOM) {
        place_step(cursor_row + 1, 0);
    } else {
        // On the status line (or beyond it): rows 0-23 move up one line.
        scroll_window(1);
        place_step(cursor_row, 0);
    }
}

void ScreenWriter::place_step(int row, int column) {
    // The casts wrap: left_code on row 0 passes -1, stored as 255 and so off the screen.
    cursor_row = static_cast<std::uint8_t>(row);
    cursor_column = static_cast<std::uint8_t>(column);
    // Off the screen the visible cursor stays where it was.
    if (cursor_on_screen()) display_.set_cursor(cursor_row, cursor_column);
    parse_state = PARSE_TEXT;
}

void ScreenWriter::recompute_step() {
    std::uint8_t attr;
    // Reverse hides underline, but the underline flag stays set and shows again once reverse is
    // turned off.
    if (attribute_flags & FLAG_REVERSE) {
        attr = reverse_attr;
    } else if (attribute_flags & FLAG_UNDERLINE) {
        attr = underline_attr;
    } else {
        // Blink is stripped from normal_attr, so that here it comes from FLAG_BLINK alone.
        attr = normal_attr & ~ATTR_BLINK;
    }
    if (attribute_flags & FLAG_BOLD) attr |= ATTR_BOLD;
    if (attribute_flags & FLAG_BLINK) attr |= ATTR_BLINK;
    current_attr = attr;
}

// Blanks take normal_attr, whatever attribute is active, and cursor_column does not move.
void ScreenWriter::write_blanks(int count) {
    if (!cursor_on_screen()) return;
    count = std::min(count, SCREEN_COLUMNS - cursor_column);
    if (count > 0) display_.write_cells(' ', normal_attr, count);
}

void ScreenWriter::beep_code() { display_.beep(); }
void ScreenWriter::home_code() { place_step(WINDOW_TOP, 0); }
// Blanks up to the next multiple of 8: column 10 gives 6 blanks, column 16 gives 8.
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
    // Going up from the top row wraps to the status line and, unlike other upward moves, resets
    // the column to 0.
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

// clang-format off
void ScreenWriter::blink_on_code() { attribute_flags |= FLAG_BLINK; recompute_step(); }
// Touches one flag and rederives the attribute, so overlapping codes may end in any order.
void ScreenWriter::blink_off_code() { attribute_flags &= ~FLAG_BLINK; recompute_step(); }
void ScreenWriter::reverse_on_code() { attribute_flags |= FLAG_REVERSE; recompute_step(); }
void ScreenWriter::reverse_off_code() { attribute_flags &= ~FLAG_REVERSE; recompute_step(); }
void ScreenWriter::underline_on_code() { attribute_flags |= FLAG_UNDERLINE; recompute_step(); }
void ScreenWriter::underline_off_code() { attribute_flags &= ~FLAG_UNDERLINE; recompute_step(); }
void ScreenWriter::bold_off_code() { attribute_flags &= ~FLAG_BOLD; recompute_step(); }
void ScreenWriter::bold_on_code() { attribute_flags |= FLAG_BOLD; recompute_step(); }
// clang-format on

}  // namespace scrivo
