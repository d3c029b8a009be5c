#include "terminal/terminal_display.h"

#include <algorithm>

#include "screen/cp437.h"
#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace scrivo::term {

namespace {

constexpr int STYLE_BOLD = 1;
constexpr int STYLE_UNDERLINE = 2;
constexpr int STYLE_BLINK = 4;
constexpr int STYLE_REVERSE = 8;

int style_of(std::uint8_t attribute) {
    int style = 0;
    if (attribute & 0x08) style |= STYLE_BOLD;
    if ((attribute & 0x77) == 0x01) style |= STYLE_UNDERLINE;
    if (attribute & 0x80) style |= STYLE_BLINK;
    if ((attribute & 0x70) == 0x70) style |= STYLE_REVERSE;
    return style;
}

std::string sgr_for_style(int style) {
    std::string out = "\x1b[0";
    if (style & STYLE_BOLD) out += ";1";
    if (style & STYLE_UNDERLINE) out += ";4";
    if (style & STYLE_BLINK) out += ";5";
    if (style & STYLE_REVERSE) out += ";7";
    out += 'm';
    return out;
}

bool on_screen(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

}  // namespace

std::string sgr_for_attribute(std::uint8_t attribute) { return sgr_for_style(style_of(attribute)); }

std::string size_notice(TerminalSize size) {
    std::string text = "SCRIVO Printers needs at least 80x25 (now " + std::to_string(size.columns) +
                       "x" + std::to_string(size.rows) + ")";
    // Cut at the right edge, so that the line never wraps.
    if (size.columns > 0 && static_cast<int>(text.size()) > size.columns) text.resize(size.columns);
    return text;
}

TerminalDisplay::TerminalDisplay(ByteSink& sink, Charset charset, TerminalSize size)
    : sink_(sink), charset_(charset), size_(size) {}

void TerminalDisplay::set_cursor(int row, int column) {
    if (!on_screen(row, column)) return;
    cursor_row_ = row;
    cursor_column_ = column;
}

void TerminalDisplay::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    for (int k = 0; k < count; ++k) {
        if (on_screen(cursor_row_, cursor_column_ + k)) {
            wanted_[cursor_row_][cursor_column_ + k] = Cell{character, attribute};
        }
    }
}

void TerminalDisplay::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    for (int r = std::max(top, 0); r <= std::min(bottom, SCREEN_ROWS - 1); ++r) {
        for (int c = std::max(left, 0); c <= std::min(right, SCREEN_COLUMNS - 1); ++c) {
            wanted_[r][c] = Cell{' ', attribute};
        }
    }
}

void TerminalDisplay::scroll_up(int top, int left, int bottom, int right, int lines,
                                std::uint8_t attribute) {
    top = std::max(top, 0);
    bottom = std::min(bottom, SCREEN_ROWS - 1);
    left = std::max(left, 0);
    right = std::min(right, SCREEN_COLUMNS - 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            wanted_[r][c] = r + lines <= bottom ? wanted_[r + lines][c] : Cell{' ', attribute};
        }
    }
}

bool TerminalDisplay::too_small() const {
    // A terminal that does not tell its size is taken to be large enough.
    const bool unknown = size_.rows <= 0 || size_.columns <= 0;
    return !unknown && (size_.rows < SCREEN_ROWS || size_.columns < SCREEN_COLUMNS);
}

void TerminalDisplay::resize(TerminalSize size) {
    size_ = size;
    invalidate();
}

void TerminalDisplay::invalidate() {
    shown_valid_ = false;
    notice_shown_ = false;
    pen_ = Pen{};
}

void TerminalDisplay::flush() {
    std::string body;
    if (too_small()) {
        show_notice(body);
    } else {
        paint_frame(body);
    }
    if (beep_pending_) {
        body += seq::bell;
        beep_pending_ = false;
    }
    if (body.empty()) return;
    std::string frame;
    frame.reserve(body.size() + 16);
    frame += seq::sync_begin;
    frame += body;
    frame += seq::sync_end;
    sink_.write(frame);
}

void TerminalDisplay::show_notice(std::string& body) {
    if (notice_shown_) return;
    body += seq::sgr_reset;
    body += seq::ascii_charset;
    body += seq::clear_screen;
    body += size_notice(size_);
    notice_shown_ = true;
    // Whatever the screen showed is gone: repaint it all once there is room.
    shown_valid_ = false;
    pen_ = Pen{};
}

void TerminalDisplay::paint_frame(std::string& body) {
    if (!shown_valid_) {
        body += seq::sgr_reset;
        body += seq::ascii_charset;
        body += seq::clear_screen;
        for (auto& row : shown_) row.fill(Cell{});
        pen_ = Pen{0, 0, 0, false};
        shown_valid_ = true;
    }
    scroll_moved_rows(body);
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const Cell want = wanted_[r][c];
            if (want == shown_[r][c]) continue;
            put_glyph(body, want, r, c);
            shown_[r][c] = want;
        }
    }
    if (pen_.dec_graphics) {
        body += seq::ascii_charset;
        pen_.dec_graphics = false;
    }
    move_to(body, cursor_row_, cursor_column_);
}

namespace {

int cells_differing(const auto& a, const auto& b) {
    int n = 0;
    for (int c = 0; c < SCREEN_COLUMNS; ++c) n += a[c] == b[c] ? 0 : 1;
    return n;
}

}  // namespace

void TerminalDisplay::scroll_moved_rows(std::string& body) {
    // Rows that only moved up (a list page scrolling, the status line
    // scrolling) are cheaper to send as a terminal scroll within a scrolling
    // region plus the rows that come in than as a repaint. Find the shift
    // and run of rows that saves the most cells.
    const std::array<Cell, SCREEN_COLUMNS> blank_row = [] {
        std::array<Cell, SCREEN_COLUMNS> row;
        row.fill(Cell{});
        return row;
    }();
    // Sending the scroll costs about as much as this many cells.
    constexpr int SCROLL_COST = 24;
    int best_saving = SCROLL_COST;
    int best_shift = 0, best_top = 0, best_last = 0;
    for (int k = 1; k < SCREEN_ROWS; ++k) {
        for (int top = 0; top + k < SCREEN_ROWS;) {
            if (wanted_[top] != shown_[top + k]) {
                ++top;
                continue;
            }
            int last = top;  // rows top..last take the rows k below them
            int saving = 0;
            while (last + k < SCREEN_ROWS && wanted_[last] == shown_[last + k]) {
                saving += cells_differing(wanted_[last], shown_[last]);
                ++last;
            }
            --last;
            // The k rows below the run come in blank.
            for (int r = last + 1; r <= last + k; ++r) {
                saving += cells_differing(wanted_[r], shown_[r]) - cells_differing(wanted_[r], blank_row);
            }
            if (saving > best_saving) {
                best_saving = saving;
                best_shift = k;
                best_top = top;
                best_last = last;
            }
            top = last + 1;
        }
    }
    if (best_shift == 0) return;

    const int bottom = best_last + best_shift;  // the scrolling region is best_top..bottom
    if (pen_.style != 0) {
        body += sgr_for_style(0);  // the rows coming in are plain blanks
        pen_.style = 0;
    }
    body += "\x1b[" + std::to_string(best_top + 1) + ";" + std::to_string(bottom + 1) + "r";
    body += "\x1b[" + std::to_string(bottom + 1) + ";1H";
    for (int i = 0; i < best_shift; ++i) body += "\x1b" "D";  // index: at the bottom margin, scroll
    body += "\x1b[r";  // the whole screen again; this homes the cursor
    pen_.row = -1;
    pen_.column = -1;
    for (int r = best_top; r <= best_last; ++r) shown_[r] = shown_[r + best_shift];
    for (int r = best_last + 1; r <= bottom; ++r) shown_[r] = blank_row;
}

void TerminalDisplay::move_to(std::string& out, int row, int column) {
    if (pen_.row == row && pen_.column == column) return;
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    pen_.row = row;
    pen_.column = column;
}

void TerminalDisplay::put_glyph(std::string& out, Cell cell, int row, int column) {
    move_to(out, row, column);
    const int style = style_of(cell.attribute);
    if (style != pen_.style) {
        out += sgr_for_style(style);
        pen_.style = style;
    }
    if (charset_ == Charset::utf8) {
        append_cp437_utf8(out, cell.character);
    } else {
        const NarrowGlyph glyph = narrow_glyph(cell.character);
        if (glyph.dec_graphics != pen_.dec_graphics) {
            out += glyph.dec_graphics ? seq::dec_graphics_charset : seq::ascii_charset;
            pen_.dec_graphics = glyph.dec_graphics;
        }
        out += glyph.byte;
    }
    // After the last column terminals differ (pending wrap), so the next
    // glyph is placed explicitly.
    const int right_edge = size_.columns > 0 ? size_.columns : SCREEN_COLUMNS;
    if (column + 1 < right_edge) {
        pen_.column = column + 1;
    } else {
        pen_ = Pen{-1, -1, pen_.style, pen_.dec_graphics};
    }
}

}  // namespace scrivo::term
