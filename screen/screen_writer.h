#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/attribute.h"
#include "screen/control_codes.h"
#include "screen/display.h"
#include "screen/layout_text.h"

namespace scrivo {

// Sent before every status text: column 0 of the status line, blanked whole.
inline constexpr auto STATUS_PREFIX = text(at(0, AT_STATUS_ROW), CC_ERASE_EOL);

inline constexpr std::uint8_t FLAG_BOLD = 0x01;
inline constexpr std::uint8_t FLAG_UNDERLINE = 0x02;
inline constexpr std::uint8_t FLAG_REVERSE = 0x04;
inline constexpr std::uint8_t FLAG_BLINK = 0x08;

enum ParseState : std::uint8_t {
    PARSE_TEXT = 0,       // bytes are glyphs or control codes
    PARSE_AT_COLUMN = 1,  // the next byte is a CC_AT column
    PARSE_AT_ROW = 2,     // the next byte is a CC_AT row
    PARSE_LITERAL = 4,    // the next byte is a glyph, whatever its value
};

// The interpreter of byte strings with embedded control codes: the only way
// anything reaches the screen. Its state persists from call to call, so a
// control sequence may be split over several calls and texts.
class ScreenWriter {
public:
    explicit ScreenWriter(Display& display) : display_(display) {}

    void put_char(std::uint8_t byte);
    // Sends CC_AT and its column and row bytes, a 0 as 0x80, through put_char.
    void put_at(int column, int row);
    // Sends the bytes of a NUL-terminated text, the NUL excluded.
    void print_text(const std::uint8_t* text);
    template <std::size_t N>
    void print_text(const std::array<std::uint8_t, N>& text) {
        print_text(text.data());
    }
    // print_text for a text fixed where it is called, such as STATUS_PREFIX.
    template <std::size_t N>
    void print_inline(const std::array<std::uint8_t, N>& text) {
        print_text(text.data());
    }
    // Blanks the status line and leaves the cursor at its column 0, then prints text.
    void status_message(const std::uint8_t* text = nullptr);
    template <std::size_t N>
    void status_message(const std::array<std::uint8_t, N>& text) {
        status_message(text.data());
    }
    // Blanks a rectangle in normal_attr; each pair may come in either order.
    void clear_rect(int column_a, int column_b, int row_a, int row_b);
    // 0 blanks rows 0-23; otherwise scrolls them up by that many rows.
    void scroll_window(int lines);

    // Sets the four attribute bytes to their defaults (done at start-up).
    void reset_attributes();

    std::uint8_t cursor_column = 0;
    std::uint8_t cursor_row = 0;
    std::uint8_t parse_state = PARSE_TEXT;
    std::uint8_t pending_column = 0;
    std::uint8_t attribute_flags = 0;
    std::uint8_t normal_attr = ATTR_NORMAL;
    std::uint8_t underline_attr = ATTR_UNDERLINE;
    std::uint8_t reverse_attr = ATTR_REVERSE;
    std::uint8_t current_attr = ATTR_NORMAL;

private:
    using Operation = void (ScreenWriter::*)();
    struct ControlRow {
        std::uint8_t code;
        Operation operation;
    };
    static const ControlRow control_table[23];
    static constexpr bool control_rows_in_code_order();

    void glyph_step(std::uint8_t byte);
    void advance_step();
    void line_feed_step();
    void place_step(int row, int column);
    void recompute_step();
    void write_blanks(int count);
    bool cursor_on_screen() const;

    void beep_code();
    void home_code();
    void tab_blank_code();
    void erase_eol_code();
    void clear_code();
    void return_code();
    void blink_on_code();
    void blink_off_code();
    void at_code();
    void reverse_on_code();
    void reverse_off_code();
    void underline_on_code();
    void underline_off_code();
    void up_code();
    void left_code();
    void bold_off_code();
    void bold_on_code();

    Display& display_;
};

}  // namespace scrivo
