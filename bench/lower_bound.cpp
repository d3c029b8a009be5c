#include "bench/lower_bound.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bench/screens_file.h"
#include "screen/cp437.h"

namespace scrivo::bench {

namespace {

constexpr int ROWS = SCREEN_ROWS;
constexpr int COLUMNS = SCREEN_COLUMNS;

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// CSI, a number left out when it is 1 (the default), a final byte.
int csi_count(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

const std::array<int, 256>& glyph_table() {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int c = 0; c < 256; ++c) {
            std::string utf8;
            append_cp437_utf8(utf8, static_cast<std::uint8_t>(c));
            t[c] = static_cast<int>(utf8.size());
        }
        return t;
    }();
    return table;
}

int style_of(Cell cell) { return style_bits(cell.attribute); }
int glyph_bytes(Cell cell) { return glyph_table()[cell.character]; }
bool plain_blank(Cell cell) { return (cell.character == ' ' || cell.character == 0) && style_of(cell) == 0; }

int bit_count(int bits) { return __builtin_popcount(static_cast<unsigned>(bits)); }

int sgr_cost(int from, int to) {
    if (from == to) return 0;
    // Either switch off what goes (22 24 25 27) and on what comes, or reset
    // (an empty first parameter) and switch on everything wanted.
    const int off = bit_count(from & ~to);
    const int on = bit_count(to & ~from);
    const int selective = 3 + off * 2 + on + (off + on - 1);
    const int wanted = bit_count(to);
    const int reset = to == 0 ? 3 : 3 + 2 * wanted;
    return std::min(selective, reset);
}

struct Pen {
    int row = -1;    // -1: unknown, after a start on an unknown screen
    int column = 0;  // COLUMNS after writing the last column: the next glyph wraps
    int style = 0;
};

int cup_cost(int row, int column) {
    // CSI row ; column H, either number left out when 1.
    if (column == 0) return row == 0 ? 3 : 3 + digits(row + 1);
    return 4 + (row == 0 ? 0 : digits(row + 1)) + digits(column + 1);
}

// The cheapest way from the pen to (row, column); before_glyph: a glyph is
// written next, so a pending wrap at the end of the row above is a free move.
int move_cost(const Pen& pen, int row, int column, bool before_glyph) {
    if (pen.row == row && pen.column == column) return 0;
    int best = cup_cost(row, column);
    if (pen.row < 0) return best;
    if (before_glyph && pen.column == COLUMNS && row == pen.row + 1 && column == 0) return 0;
    const int from_column = std::min(pen.column, COLUMNS - 1);
    int vertical = 0;
    if (row > pen.row) vertical = std::min({row - pen.row, csi_count(row - pen.row), 3 + digits(row + 1)});
    if (row < pen.row)
        vertical = std::min({2 * (pen.row - row), csi_count(pen.row - row), 3 + digits(row + 1)});
    int horizontal = 0;
    if (column != from_column || pen.column == COLUMNS) {
        horizontal = 3 + (column == 0 ? 0 : digits(column + 1));  // CHA
        if (column == 0) horizontal = 1;                          // CR
        if (column > from_column) horizontal = std::min(horizontal, csi_count(column - from_column));
        if (column < from_column) horizontal = std::min(horizontal, csi_count(from_column - column));
        if (column > 0) horizontal = std::min(horizontal, 1 + csi_count(column));  // CR, then forward
    }
    return std::min(best, vertical + horizontal);
}

using Grid = Cells;

// Paints cells [from, to) of a row: runs of equal cells may use REP.
int paint_span(Pen& pen, const Grid& want, int row, int from, int to) {
    int cost = 0;
    for (int c = from; c < to;) {
        int n = 1;
        while (c + n < to && want[row][c + n] == want[row][c]) ++n;
        const Cell cell = want[row][c];
        cost += sgr_cost(pen.style, style_of(cell)) + glyph_bytes(cell);
        pen.style = style_of(cell);
        if (n > 1) cost += std::min((n - 1) * glyph_bytes(cell), csi_count(n - 1));
        c += n;
    }
    pen.row = row;
    pen.column = to;
    return cost;
}

// Writes the changed cells of one row, bridging a gap by rewriting it when
// that is cheaper than moving; optionally erasing the row's blank tail.
int paint_row(Pen& pen, const Grid& shown, const Grid& want, int row) {
    std::vector<int> changed;
    for (int c = 0; c < COLUMNS; ++c) {
        if (!(shown[row][c] == want[row][c])) changed.push_back(c);
    }
    if (changed.empty()) return 0;
    int tail = COLUMNS;  // where the row's plain blanks begin
    while (tail > 0 && plain_blank(want[row][tail - 1])) --tail;

    const auto write = [&](Pen& p, int limit) {
        int cost = 0;
        std::size_t i = 0;
        while (i < changed.size() && changed[i] < limit) {
            int start = changed[i];
            int end = start + 1;
            ++i;
            // Extend over gaps that cost less to rewrite than to jump.
            while (i < changed.size() && changed[i] < limit) {
                int gap_bytes = 0;
                for (int c = end; c < changed[i]; ++c) gap_bytes += glyph_bytes(want[row][c]);
                if (gap_bytes > move_cost(Pen{row, end, p.style}, row, changed[i], true)) break;
                end = changed[i] + 1;
                ++i;
            }
            cost += move_cost(p, row, start, true);
            cost += paint_span(p, want, row, start, end);
        }
        return cost;
    };

    Pen whole = pen;
    const int whole_cost = write(whole, COLUMNS);
    int best = whole_cost;
    Pen best_pen = whole;
    if (tail < COLUMNS && changed.back() >= tail) {
        Pen erased = pen;
        int cost = write(erased, tail);
        cost += move_cost(erased, row, tail, false) + 3;  // EL: CSI K
        erased.row = row;
        erased.column = tail;
        if (cost < best) {
            best = cost;
            best_pen = erased;
        }
    }
    pen = best_pen;
    return best;
}

int paint(Pen pen, const Grid& shown, const Screen& want) {
    int cost = 0;
    for (int r = 0; r < ROWS; ++r) cost += paint_row(pen, shown, want.cells, r);
    cost += move_cost(pen, want.cursor_row, want.cursor_column, false);
    return cost + want.beeps;  // BEL
}

Grid blank_grid() {
    Grid g;
    for (auto& row : g) row.fill(Cell{' ', 0x07});
    return g;
}

struct Shift {
    int top, bottom, lines;  // lines > 0: up, < 0: down
    int gain;
};

Grid shifted(const Grid& g, const Shift& s) {
    Grid out = g;
    const int k = s.lines > 0 ? s.lines : -s.lines;
    for (int r = s.top; r <= s.bottom; ++r) {
        const int source = s.lines > 0 ? r + k : r - k;
        if (source >= s.top && source <= s.bottom) {
            out[r] = g[source];
        } else {
            out[r].fill(Cell{' ', 0x07});
        }
    }
    return out;
}

// The bytes to shift rows: a scroll region, SU/SD and the region reset, or
// delete and insert line; the pen ends at the top left or column 0.
int shift_cost(const Pen& pen, const Shift& s, Pen& after) {
    const int k = s.lines > 0 ? s.lines : -s.lines;
    const int scroll = csi_count(k);  // CSI k S / CSI k T
    after = Pen{0, 0, pen.style};
    int region = scroll;
    if (s.top != 0 || s.bottom != ROWS - 1) {
        region += 2 + (s.top == 0 ? 0 : digits(s.top + 1)) + 1 + digits(s.bottom + 1) + 1;  // CSI t ; b r
        region += 3;                                                                        // CSI r
    }
    // Delete k lines where they go and insert k where they come (down: the
    // other way round); down to the last row, one of the two does.
    const int first = s.lines > 0 ? s.top : s.bottom - k + 1;
    const int second = s.lines > 0 ? s.bottom - k + 1 : s.top;
    int lines = 0;
    Pen end{second, 0, pen.style};
    if (s.bottom == ROWS - 1) {
        lines = move_cost(pen, s.top, 0, false) + csi_count(k);
        end.row = s.top;
    } else {
        lines = move_cost(pen, first, 0, false) + csi_count(k) +
                move_cost(Pen{first, 0, pen.style}, second, 0, false) + csi_count(k);
    }
    if (lines >= region) return region;
    after = end;
    return lines;
}

}  // namespace

std::size_t lower_bound_bytes(const Screen* before, const Screen& after) {
    if (before == nullptr) {
        // An unknown screen: erase it (CSI 2 J) and paint on blanks.
        return static_cast<std::size_t>(4 + paint(Pen{}, blank_grid(), after));
    }
    const Grid& shown = before->cells;
    // The pen's style is not known from a screen; take the best case: the
    // style of the first cell that changes.
    Pen pen{before->cursor_row, before->cursor_column, 0};
    for (int r = 0, done = 0; r < ROWS && !done; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            if (!(shown[r][c] == after.cells[r][c])) {
                pen.style = style_of(after.cells[r][c]);
                done = 1;
                break;
            }
        }
    }

    int best = paint(pen, shown, after);
    best = std::min(best, 4 + paint(pen, blank_grid(), after));  // CSI 2 J
    // Erase from the start of the screen's blank end (CSI J), then paint the rest.
    int blank_from = ROWS * COLUMNS;
    while (blank_from > 0 &&
           plain_blank(after.cells[(blank_from - 1) / COLUMNS][(blank_from - 1) % COLUMNS])) {
        --blank_from;
    }
    if (blank_from < ROWS * COLUMNS) {
        Grid erased = shown;
        for (int i = blank_from; i < ROWS * COLUMNS; ++i) erased[i / COLUMNS][i % COLUMNS] = Cell{' ', 0x07};
        const int row = blank_from / COLUMNS;
        const int column = blank_from % COLUMNS;
        const int erase = move_cost(pen, row, column, false) + 3;
        best = std::min(best, erase + paint(Pen{row, column, pen.style}, erased, after));
    }

    // Row shifts: every region and distance, the most promising evaluated in full.
    std::vector<Shift> shifts;
    for (int top = 0; top < ROWS; ++top) {
        for (int bottom = top + 1; bottom < ROWS; ++bottom) {
            for (int k = 1; k <= bottom - top; ++k) {
                for (const int lines : {k, -k}) {
                    Shift s{top, bottom, lines, 0};
                    for (int r = top; r <= bottom; ++r) {
                        const int source = lines > 0 ? r + k : r - k;
                        if (source < top || source > bottom) continue;
                        if (!(shown[r] == after.cells[r]) && shown[source] == after.cells[r]) ++s.gain;
                    }
                    if (s.gain >= 2) shifts.push_back(s);
                }
            }
        }
    }
    std::sort(shifts.begin(), shifts.end(), [](const Shift& a, const Shift& b) { return a.gain > b.gain; });
    if (shifts.size() > 40) shifts.resize(40);
    for (const Shift& s : shifts) {
        Pen moved;
        const int cost = shift_cost(pen, s, moved);
        best = std::min(best, cost + paint(moved, shifted(shown, s), after));
    }
    return static_cast<std::size_t>(best);
}

}  // namespace scrivo::bench
