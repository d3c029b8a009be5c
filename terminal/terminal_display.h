#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cell_grid.h"
#include "screen/display.h"

namespace scrivo::term {

// Where the bytes for the terminal go: the terminal's file descriptor in the
// program, a string in tests. Every call is one write.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// The smallest terminal the program runs on: row 24 is never written by the
// screens, so 24 rows hold them all.
inline constexpr int MINIMUM_ROWS = SCREEN_ROWS - 1;
inline constexpr int MINIMUM_COLUMNS = SCREEN_COLUMNS;

struct TerminalSize {
    int rows;
    int columns;
    friend bool operator==(TerminalSize, TerminalSize) = default;
};

// UTF-8 terminals get every glyph as its Unicode picture; others get box and
// line characters from the DEC special graphics set and ASCII stand-ins.
enum class Charset { utf8, narrow };

// The Display on a terminal. The Display operations change only a shadow of
// the 80x25 screen; flush() sends what changed since the last flush in a
// single write, synchronized (mode 2026) unless it is short, and leaves the
// terminal's cursor on the shadow cursor. The screen stands at the
// terminal's top left; on a terminal of 24 rows its row 24 stays in the
// shadow. A terminal smaller than 80x24 shows a notice instead (with the way
// out) until it is large enough again, and is then repainted in full.
class TerminalDisplay final : public Display {
public:
    TerminalDisplay(ByteSink& sink, Charset charset, TerminalSize size);

    void set_cursor(int row, int column) override;
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override;
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override;
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override;
    void beep() override { beep_pending_ = true; }
    void flush() override;

    // The terminal changed size: the next flush repaints everything.
    void resize(TerminalSize size);
    // The terminal's screen is no longer known (after a stop): the next flush
    // repaints everything.
    void invalidate();
    bool too_small() const;

private:
    // The screen rows the terminal has room for.
    int shown_rows() const;

    // What the terminal is known to have: its cursor (row -1 when unknown,
    // for instance after the last column, where terminals differ), its text
    // style (-1 unknown) and whether DEC graphics are selected.
    struct Pen {
        int row = -1;
        int column = -1;
        int style = -1;
        bool dec_graphics = false;
    };

    void paint_frame(std::string& body);
    void clear_if_cheaper(std::string& body);
    void paint_row(std::string& body, int row);
    void set_style(std::string& out, int style);
    std::string rewrite_between(int row, int from, int to) const;
    void scroll_moved_rows(std::string& body);
    void show_notice(std::string& body);
    void move_to(std::string& out, int row, int column);
    // The ways of moving the terminal's cursor from the pen to (row, column);
    // each is empty where it does not apply.
    std::string forward_move(int row, int column) const;
    std::string rewrite_move(int row, int column) const;
    std::string return_move(int row, int column) const;
    std::string line_feed_move(int row, int column) const;
    std::string straight_down_move(int row, int column) const;
    static std::string line_feeds(int n);
    void put_glyph(std::string& out, Cell cell, int row, int column);

    ByteSink& sink_;
    Charset charset_;
    TerminalSize size_;
    CellGrid wanted_;           // what the program drew, and its cursor
    CellRows shown_{};          // what the terminal is known to show
    bool shown_valid_ = false;  // false: clear the terminal and paint every cell
    bool notice_shown_ = false;
    bool beep_pending_ = false;
    Pen pen_;
};

// The text style a PC attribute byte is shown in, as an SGR sequence that
// first resets: high intensity is bold, blue on black (what a monochrome
// screen underlines) is underlined, a light grey background is reverse video,
// bit 7 is blink. The terminal keeps its own colours.
std::string sgr_for_attribute(std::uint8_t attribute);

// The notice shown while the terminal is smaller than 80x24, broken into
// lines that fit its width (and cut to its height).
std::vector<std::string> size_notice(TerminalSize size);

}  // namespace scrivo::term
