/*
 * Bytes go in through feed one at a time, first to the UTF-8 decoder and then to the
 * escape-sequence state machine. All progress is kept in members, so a character or sequence may
 * be split between calls. Finished characters end in print_code_point and finished CSI sequences
 * in csi; both work on the same cursor, style, pending wrap and grid. Unknown input is added to
 * faults instead of stopping the run, so a test feeds everything and then reads the cells,
 * counters and faults.
 */
#pragma once
// A tiny terminal for tests: it interprets the bytes the back end sends
// (cursor addressing, SGR, erase, character sets, modes, BEL, UTF-8) into a
// grid of cells, and records anything a real terminal would take as a raw
// control byte, which screen content must never produce.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace scrivo::term::testing {

struct VtStyle {
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(VtStyle, VtStyle) = default;
};

struct VtCell {
    std::string glyph = " ";  // UTF-8, or "dec:" and the byte while DEC graphics are selected
    VtStyle style;
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtModel {
public:
    VtModel(int rows, int columns)
        : rows_(rows),
          columns_(columns),
          cells_(rows, std::vector<VtCell>(columns)),
          region_bottom_(rows - 1) {}

    void feed(std::string_view bytes) {
        for (char ch : bytes) feed_byte(static_cast<unsigned char>(ch));
    }

    const VtCell& at(int row, int column) const { return cells_[row][column]; }
    // Glyphs are joined as stored, so a DEC cell adds its "dec:" prefix and an index into the
    // string is not always a column. Trailing blanks go whatever their style, so a row of reverse
    // blanks gives an empty string.
    std::string row_text(int row) const {
        std::string out;
        for (const VtCell& c : cells_[row]) out += c.glyph;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    int cursor_row = 0;
    int cursor_column = 0;
    // Counts every printed character, blanks and overwrites included, so a test can tell how much
    // was redrawn.
    int glyphs_written = 0;
    int bells = 0;
    int clears = 0;
    int scrolls = 0;
    std::set<int> private_modes_set;
    std::vector<std::string> faults;  // raw control bytes and sequences this model does not know

private:
    enum class State { ground, escape, csi, charset };

    void feed_byte(unsigned char b) {
        // An unfinished character has priority over the escape state. A byte that does not
        // continue it is recorded and then falls through to be read afresh: C3 41 gives one fault
        // and still prints "A".
        if (utf8_left_ > 0) {
            if ((b & 0xC0) != 0x80) {
                fault("broken UTF-8");
                utf8_left_ = 0;
            } else {
                // Each continuation byte adds six bits: C3 A9 starts as 0x03, and 0x03 << 6 | 0x29
                // gives 0xE9.
                code_point_ = (code_point_ << 6) | (b & 0x3F);
                utf8_text_.push_back(static_cast<char>(b));
                if (--utf8_left_ == 0) print_code_point();
                return;
            }
        }
        switch (state_) {
        case State::escape:
            if (b == '[') {
                state_ = State::csi;
                params_.clear();
            } else if (b == '(') {
                state_ = State::charset;
            } else if (b == '=' || b == '>') {
                state_ = State::ground;  // keypad modes
            } else if (b == 'D') {
                index();
                state_ = State::ground;
            } else {
                fault("unknown ESC " + std::string(1, static_cast<char>(b)));
                state_ = State::ground;
            }
            return;
        case State::charset:
            // Any letter but '0' leaves DEC graphics, including an unknown one, which is also
            // recorded as a fault.
            dec_graphics_ = b == '0';
            if (b != '0' && b != 'B') fault("unknown character set");
            state_ = State::ground;
            return;
        case State::csi:
            // Digits, ';' and '?' lie in this range and are collected; the first byte outside it
            // is taken as the final byte and ends the sequence, even if it is a control byte.
            if (b >= 0x20 && b <= 0x3F) {
                params_.push_back(static_cast<char>(b));
            } else {
                csi(static_cast<char>(b));
                state_ = State::ground;
            }
            return;
        case State::ground: break;
        }
        if (b == 0x1B) {
            state_ = State::escape;
        } else if (b == 0x07) {
            ++bells;
        } else if (b == '\r') {
            cursor_column = 0;
            // A wrap still due after the last column must be dropped here, or the next glyph would
            // land one row too low.
            pending_wrap_ = false;
        } else if (b == '\n') {
            index();  // raw mode: down one row, same column
        } else if (b < 0x20 || b == 0x7F) {
            fault("raw control byte " + std::to_string(b));
        } else if (b < 0x80) {
            code_point_ = b;
            utf8_text_.assign(1, static_cast<char>(b));
            print_code_point();
        } else if (b >= 0xC2 && b <= 0xF4) {
            // Lead bytes C2-DF announce one more byte, E0-EF two and F0-F4 three. 80-C1 and F5-FF
            // cannot start a character and fall to the fault below.
            utf8_left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            code_point_ = b & (b < 0xE0 ? 0x1F : b < 0xF0 ? 0x0F : 0x07);
            utf8_text_.assign(1, static_cast<char>(b));
        } else {
            fault("raw 8-bit byte " + std::to_string(b));
        }
    }

    // Splits the parameters at ';', with an omitted number read as 0: "5;;7" gives {5, 0, 7}. The
    // list starts with one zero, so n[0] exists even when there are no parameters.
    std::vector<int> numbers() const {
        std::vector<int> out{0};
        for (char c : params_) {
            if (c == ';') {
                out.push_back(0);
            } else if (c >= '0' && c <= '9') {
                out.back() = out.back() * 10 + (c - '0');
            }
        }
        return out;
    }

    void csi(char final_byte) {
        const bool is_private = !params_.empty() && params_[0] == '?';
        if (is_private) {
            params_.erase(0, 1);
            const int mode = numbers()[0];
            if (final_byte == 'h')
                private_modes_set.insert(mode);
            else if (final_byte == 'l')
                private_modes_set.erase(mode);
            else
                fault("unknown private CSI");
            return;
        }
        const std::vector<int> n = numbers();
        switch (final_byte) {
        case 'H':
            // Addresses count from 1 on the wire and from 0 here, and a missing or zero number
            // means 1: "5;10H" goes to row 4, column 9, and a bare "H" to 0, 0.
            cursor_row = std::max(n[0], 1) - 1;
            cursor_column = (n.size() > 1 ? std::max(n[1], 1) : 1) - 1;
            pending_wrap_ = false;
            break;
        case 'r':
            // Scrolling region; the cursor goes home.
            region_top_ = params_.empty() ? 0 : std::max(n[0], 1) - 1;
            // Both region bounds are kept from 0 and inclusive: "2;24r" gives 1 and 23. Without
            // parameters the region is the whole screen again.
            region_bottom_ = n.size() > 1 ? std::max(n[1], 1) - 1 : rows_ - 1;
            cursor_row = 0;
            cursor_column = 0;
            pending_wrap_ = false;
            break;
        case 'C':
            cursor_column = std::min(cursor_column + std::max(n[0], 1), columns_ - 1);
            pending_wrap_ = false;
            break;
        case 'X':
            // Blanks cells from the cursor on without moving it, stopping at the row's end. Erased
            // cells take the current style, so erasing in reverse leaves reverse blanks.
            for (int c = cursor_column; c < std::min(cursor_column + std::max(n[0], 1), columns_); ++c) {
                cells_[cursor_row][c] = VtCell{" ", style_};
            }
            break;
        case 'K':
            if (n[0] != 0) fault("erase of another part of the row");
            for (int c = cursor_column; c < columns_; ++c) cells_[cursor_row][c] = VtCell{" ", style_};
            break;
        case 'J':
            if (n[0] != 2) fault("partial erase");
            for (auto& row : cells_) {
                for (VtCell& c : row) c = VtCell{" ", style_};
            }
            ++clears;
            break;
        case 'm':
            // Parameters apply from left to right and add up until a 0: "0;1;7" ends as bold and
            // reverse. A bare "m" arrives as {0} and so resets the style.
            for (int p : n) {
                switch (p) {
                case 0: style_ = VtStyle{}; break;
                case 1: style_.bold = true; break;
                case 4: style_.underline = true; break;
                case 5: style_.blink = true; break;
                case 7: style_.reverse = true; break;
                default: fault("unknown SGR " + std::to_string(p));
                }
            }
            break;
        default: fault(std::string("unknown CSI final ") + final_byte);
        }
    }

    // ESC D: down one row; at the region's bottom the region scrolls up.
    void index() {
        pending_wrap_ = false;
        // Only the region's bottom row scrolls. Elsewhere, below the region too, the cursor just
        // moves down and stays put on the last screen row.
        if (cursor_row != region_bottom_) {
            if (cursor_row + 1 < rows_) ++cursor_row;
            return;
        }
        // Going downwards, each row is copied before it is overwritten: with region 1 to 3, row 1
        // takes 2, row 2 takes 3, and row 3 is blanked.
        for (int r = region_top_; r < region_bottom_; ++r) cells_[r] = cells_[r + 1];
        for (VtCell& c : cells_[region_bottom_]) c = VtCell{" ", style_};
        ++scrolls;
    }

    void print_code_point() {
        if (code_point_ >= 0x80 && code_point_ < 0xA0) fault("C1 control as UTF-8");
        // The wrap is put off until another glyph comes. On 80 columns the 80th glyph leaves the
        // cursor in column 79, and the 81st moves it to column 0 of the next row.
        if (pending_wrap_) {
            cursor_column = 0;
            if (++cursor_row >= rows_) {
                // Auto-wrap from the last cell of the last row scrolls the screen.
                cursor_row = rows_ - 1;
                ++scrolls;
            }
            pending_wrap_ = false;
        }
        // H does not limit its address to the grid, so a glyph printed outside is not stored,
        // though it still counts as written.
        if (cursor_row < rows_ && cursor_column < columns_) {
            cells_[cursor_row][cursor_column] =
                VtCell{dec_graphics_ ? "dec:" + utf8_text_ : utf8_text_, style_};
        }
        ++glyphs_written;
        if (cursor_column + 1 >= columns_) {
            pending_wrap_ = true;
        } else {
            ++cursor_column;
        }
    }

    void fault(const std::string& what) { faults.push_back(what); }

    int rows_;
    int columns_;
    std::vector<std::vector<VtCell>> cells_;
    State state_ = State::ground;
    std::string params_;
    VtStyle style_;
    bool dec_graphics_ = false;
    bool pending_wrap_ = false;
    int region_top_ = 0;
    int region_bottom_;
    int utf8_left_ = 0;
    char32_t code_point_ = 0;
    // Bytes of the current character as received, so the cell can store them without encoding
    // code_point_ again.
    std::string utf8_text_;
};

}  // namespace scrivo::term::testing
