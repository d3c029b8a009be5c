#include "terminal/terminal_display.h"

#include <algorithm>

#include "screen/attribute.h"
#include "screen/cp437.h"
#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace scrivo::term {

namespace {

// ---- What the painting weighs, in bytes (or cells, about a byte each) --------

// A frame shorter than this reaches the terminal in one read and cannot show
// half drawn: the synchronized-output markers would only double it.
constexpr std::size_t SYNC_MINIMUM = 256;
// Erasing the whole screen (ED) and the cursor moves it breaks, in cells.
constexpr int CLEAR_COST = 40;
// Erasing a row's blank tail (EL) and the move to it, in cells.
constexpr int ERASE_COST = 3;
// Writing fewer blanks than this is no longer than erasing them (ECH) and moving on.
constexpr int ERASE_RUN_MINIMUM = 9;
// Scrolling moved rows (DECSTBM, CUP, IND, DECSTBM reset), in cells.
constexpr int SCROLL_COST = 24;
// Per row shifted by a scroll: the index and the row's bookkeeping, in cells.
constexpr int SCROLL_COST_PER_ROW = 2;
// Line feeds move down at most this many rows; further, CUP is as short.
constexpr int MOST_LINE_FEEDS = 4;
// Rewriting the cells between the cursor and its target moves it at most
// this many bytes; beyond, CUF or CUP is shorter.
constexpr int MOST_REWRITTEN_BYTES = 8;

constexpr int STYLE_BOLD = 1;
constexpr int STYLE_UNDERLINE = 2;
constexpr int STYLE_BLINK = 4;
constexpr int STYLE_REVERSE = 8;

int style_of(std::uint8_t attribute) {
    const AttributeStyle a = decode_attribute(attribute);
    return (a.bold ? STYLE_BOLD : 0) | (a.underline ? STYLE_UNDERLINE : 0) | (a.blink ? STYLE_BLINK : 0) |
           (a.reverse ? STYLE_REVERSE : 0);
}

struct StyleParameter {
    int flag;
    std::string_view parameter;
};
// clang-format off
constexpr StyleParameter style_parameters[] = {
    {STYLE_BOLD,      seq::sgr_bold},       // high intensity
    {STYLE_UNDERLINE, seq::sgr_underline},  // blue on black, underlined on a monochrome screen
    {STYLE_BLINK,     seq::sgr_blink},      // bit 7
    {STYLE_REVERSE,   seq::sgr_reverse},    // light grey background
};
// clang-format on

// SGR 0 and the style's parameters: from any style to this one.
std::string sgr_for_style(int style) {
    std::string out(seq::sgr_start);
    out += '0';
    for (const StyleParameter& s : style_parameters) {
        if (style & s.flag) {
            out += ';';
            out += s.parameter;
        }
    }
    out += seq::sgr_end;
    return out;
}

// The shortest SGR that takes the terminal from one style to another: only
// the added attributes when none is taken away, else a reset and the new set.
std::string sgr_change(int from, int to) {
    if (to == 0) return std::string(seq::sgr_reset_short);
    if (from < 0 || (from & ~to) != 0) return sgr_for_style(to);
    const int added = to & ~from;
    std::string out(seq::sgr_start);
    const char* separator = "";
    for (const StyleParameter& s : style_parameters) {
        if (added & s.flag) {
            out += separator;
            out += s.parameter;
            separator = ";";
        }
    }
    return out + seq::sgr_end;
}

// A blank looks the same plain or bold, so it may be written in either.
bool style_fits(std::uint8_t character, int cell_style, int pen_style) {
    if (cell_style == pen_style) return true;
    const bool plain_or_bold = (cell_style & ~STYLE_BOLD) == 0 && (pen_style & ~STYLE_BOLD) == 0;
    return character == ' ' && plain_or_bold && pen_style >= 0;
}

int utf8_length(std::uint8_t character) {
    const char16_t c = cp437_to_unicode[character];
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

}  // namespace

std::string sgr_for_attribute(std::uint8_t attribute) { return sgr_for_style(style_of(attribute)); }

namespace {

// Breaks the text between words into lines of at most width columns; a word
// wider than that is cut.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at).substr(0, width);
        std::string& line = lines.back();
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
        } else {
            lines.push_back(word);
        }
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> size_notice(TerminalSize size) {
    const std::string needed = std::to_string(MINIMUM_COLUMNS) + "x" + std::to_string(MINIMUM_ROWS);
    const std::string now = "(now " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
    // The full notice where it fits, else a short one that keeps the way out.
    const std::string texts[] = {
        "SCRIVO Printers needs at least " + needed + " " + now +
            ". Enlarge the window, or press Ctrl-C to quit.",
        "Needs " + needed + " " + now + ". Ctrl-C quits.",
    };
    const std::size_t width = size.columns > 0 ? static_cast<std::size_t>(size.columns) : texts[0].size();
    const std::size_t rows = size.rows > 0 ? static_cast<std::size_t>(size.rows) : 1;
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        lines = wrap(text, width);
        if (lines.size() <= rows) return lines;
    }
    lines.resize(rows);
    return lines;
}

TerminalDisplay::TerminalDisplay(ByteSink& sink, Charset charset, TerminalSize size)
    : sink_(sink), charset_(charset), size_(size) {}

void TerminalDisplay::set_cursor(int row, int column) { wanted_.set_cursor(row, column); }

void TerminalDisplay::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    wanted_.write_cells(character, attribute, count);
}

void TerminalDisplay::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    wanted_.blank_rect(top, left, bottom, right, attribute);
}

void TerminalDisplay::scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) {
    wanted_.scroll_up(top, left, bottom, right, lines, attribute);
}

bool TerminalDisplay::too_small() const {
    // A terminal that does not tell its size is taken to be large enough.
    const bool unknown = size_.rows <= 0 || size_.columns <= 0;
    return !unknown && (size_.rows < MINIMUM_ROWS || size_.columns < MINIMUM_COLUMNS);
}

int TerminalDisplay::shown_rows() const {
    return size_.rows > 0 ? std::min(size_.rows, SCREEN_ROWS) : SCREEN_ROWS;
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
    if (body.size() < SYNC_MINIMUM) {
        sink_.write(body);
        return;
    }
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
    const std::vector<std::string> lines = size_notice(size_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) seq::cup(body, static_cast<int>(i) + 1, 1);
        body += lines[i];
    }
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
    clear_if_cheaper(body);
    for (int r = 0; r < shown_rows(); ++r) paint_row(body, r);
    if (pen_.dec_graphics) {
        body += seq::ascii_charset;
        pen_.dec_graphics = false;
    }
    move_to(body, std::min(wanted_.cursor_row, shown_rows() - 1), wanted_.cursor_column);
}

void TerminalDisplay::clear_if_cheaper(std::string& body) {
    // A screen that turns mostly blank (the next screen clears the last) is
    // cheaper to erase whole and repaint where it is not blank.
    int blanked = 0;    // cells the erase would set right
    int repainted = 0;  // cells right already that the erase would spoil
    for (int r = 0; r < shown_rows(); ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const bool blank_wanted = wanted_.cells[r][c] == Cell{};
            if (blank_wanted && shown_[r][c] != Cell{}) ++blanked;
            if (!blank_wanted && wanted_.cells[r][c] == shown_[r][c]) ++repainted;
        }
    }
    if (blanked - repainted <= CLEAR_COST) return;
    set_style(body, 0);
    body += seq::ed_all;
    for (auto& row : shown_) row.fill(Cell{});
}

void TerminalDisplay::paint_row(std::string& body, int r) {
    // Past the last cell that is not a plain blank the row is blank: when
    // enough of that tail must change, one erase to the end of the row does it.
    int tail = SCREEN_COLUMNS;
    while (tail > 0 && wanted_.cells[r][tail - 1] == Cell{}) --tail;
    int first_in_tail = -1;
    int tail_changes = 0;
    for (int c = tail; c < SCREEN_COLUMNS; ++c) {
        if (shown_[r][c] == wanted_.cells[r][c]) continue;
        if (first_in_tail < 0) first_in_tail = c;
        ++tail_changes;
    }
    const bool erase_tail = tail_changes > ERASE_COST;
    const int end = erase_tail ? tail : SCREEN_COLUMNS;
    for (int c = 0; c < end; ++c) {
        const Cell want = wanted_.cells[r][c];
        if (want == shown_[r][c]) continue;
        // A run of plain blanks to write is one erase of that many cells.
        int run = 0;
        while (c + run < end && wanted_.cells[r][c + run] == Cell{} && shown_[r][c + run] != Cell{}) ++run;
        if (run >= ERASE_RUN_MINIMUM) {
            move_to(body, r, c);
            set_style(body, 0);
            body += seq::ech(run);
            for (int k = 0; k < run; ++k) shown_[r][c + k] = Cell{};
            c += run - 1;
            continue;
        }
        put_glyph(body, want, r, c);
        shown_[r][c] = want;
    }
    if (!erase_tail) return;
    move_to(body, r, first_in_tail);
    set_style(body, 0);
    body += seq::el;
    for (int c = first_in_tail; c < SCREEN_COLUMNS; ++c) shown_[r][c] = Cell{};
}

void TerminalDisplay::set_style(std::string& out, int style) {
    if (style == pen_.style) return;
    out += sgr_change(pen_.style, style);
    pen_.style = style;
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
    int best_saving = SCROLL_COST;
    int best_shift = 0, best_top = 0, best_last = 0;
    const int rows = shown_rows();  // a row the terminal lacks never scrolls in
    for (int k = 1; k < rows; ++k) {
        for (int top = 0; top + k < rows;) {
            if (wanted_.cells[top] != shown_[top + k]) {
                ++top;
                continue;
            }
            int last = top;  // rows top..last take the rows k below them
            int saving = -SCROLL_COST_PER_ROW * k;
            bool moves_text = false;
            while (last + k < rows && wanted_.cells[last] == shown_[last + k]) {
                saving += cells_differing(wanted_.cells[last], shown_[last]);
                moves_text = moves_text || wanted_.cells[last] != blank_row;
                ++last;
            }
            --last;
            // The k rows below the run come in blank.
            for (int r = last + 1; r <= last + k; ++r) {
                saving += cells_differing(wanted_.cells[r], shown_[r]) -
                          cells_differing(wanted_.cells[r], blank_row);
            }
            // Blank rows moving are no gain: erasing does that better.
            if (moves_text && saving > best_saving) {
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
    set_style(body, 0);                         // the rows coming in are plain blanks
    body += seq::decstbm(best_top + 1, bottom + 1);
    body += seq::cup_both(bottom + 1, 1);
    for (int i = 0; i < best_shift; ++i) body += seq::ind;  // at the bottom margin, scrolls
    body += seq::decstbm_reset;                             // this homes the cursor
    pen_.row = -1;
    pen_.column = -1;
    for (int r = best_top; r <= best_last; ++r) shown_[r] = shown_[r + best_shift];
    for (int r = best_last + 1; r <= bottom; ++r) shown_[r] = blank_row;
}

void TerminalDisplay::move_to(std::string& out, int row, int column) {
    if (pen_.row == row && pen_.column == column) return;
    // Absolute addressing always works; from a known position a relative
    // move, or rewriting the cells in between, is often shorter. The first
    // shortest candidate wins.
    std::string best = seq::cup(row + 1, column + 1);
    if (pen_.row >= 0) {
        for (const std::string& candidate :
             {forward_move(row, column), rewrite_move(row, column), return_move(row, column),
              line_feed_move(row, column), straight_down_move(row, column)}) {
            if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
        }
    }
    out += best;
    pen_.row = row;
    pen_.column = column;
}

std::string TerminalDisplay::forward_move(int row, int column) const {
    // CUF along the row.
    if (row != pen_.row || column <= pen_.column) return {};
    return seq::cuf(column - pen_.column);
}

std::string TerminalDisplay::rewrite_move(int row, int column) const {
    if (row != pen_.row || column <= pen_.column) return {};
    return rewrite_between(row, pen_.column, column);
}

std::string TerminalDisplay::return_move(int row, int column) const {
    // CR, then CUF: back along the row.
    if (row != pen_.row || column >= pen_.column) return {};
    return std::string(seq::cr) + seq::cuf(column);
}

std::string TerminalDisplay::line_feed_move(int row, int column) const {
    // CR, LFs, CUF: a few rows down. The bottom row is never left this way,
    // so they never scroll.
    if (row <= pen_.row || row - pen_.row > MOST_LINE_FEEDS) return {};
    return std::string(seq::cr) + line_feeds(row - pen_.row) + seq::cuf(column);
}

std::string TerminalDisplay::straight_down_move(int row, int column) const {
    // LFs, CUF: a few rows down, keeping the column.
    if (row <= pen_.row || row - pen_.row > MOST_LINE_FEEDS || column < pen_.column) return {};
    return line_feeds(row - pen_.row) + seq::cuf(column - pen_.column);
}

std::string TerminalDisplay::line_feeds(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += seq::lf;
    return out;
}

std::string TerminalDisplay::rewrite_between(int row, int from, int to) const {
    // The cells from..to-1 again, when the terminal already shows them and
    // they need neither another style nor another character set; empty when
    // that is not possible or not short.
    if (charset_ != Charset::utf8) return {};
    std::string out;
    for (int c = from; c < to; ++c) {
        const Cell cell = shown_[row][c];
        if (cell != wanted_.cells[row][c] ||
            !style_fits(cell.character, style_of(cell.attribute), pen_.style))
            return {};
        if (static_cast<int>(out.size()) + utf8_length(cell.character) > MOST_REWRITTEN_BYTES) return {};
        append_cp437_utf8(out, cell.character);
    }
    return out;
}

void TerminalDisplay::put_glyph(std::string& out, Cell cell, int row, int column) {
    move_to(out, row, column);
    if (!style_fits(cell.character, style_of(cell.attribute), pen_.style))
        set_style(out, style_of(cell.attribute));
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
