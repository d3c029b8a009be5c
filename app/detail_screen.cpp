#include "app/detail_screen.h"

#include "app/help_pages.h"
#include "app/lifecycle.h"
#include "app/program.h"
#include "screen/layout_text.h"

namespace scrivo {

namespace {

// Code page 437 box characters.
constexpr std::uint8_t DOUBLE_HORIZONTAL = 0xCD;     // ═
constexpr std::uint8_t DOUBLE_VERTICAL = 0xBA;       // ║
constexpr std::uint8_t DOUBLE_DOWN_RIGHT = 0xC9;     // ╔
constexpr std::uint8_t DOUBLE_DOWN_LEFT = 0xBB;      // ╗
constexpr std::uint8_t DOUBLE_UP_RIGHT = 0xC8;       // ╚
constexpr std::uint8_t DOUBLE_UP_LEFT = 0xBC;        // ╝
constexpr std::uint8_t DOUBLE_DOWN_SINGLE = 0xD1;    // ╤
constexpr std::uint8_t DOUBLE_UP_SINGLE = 0xCF;      // ╧
constexpr std::uint8_t VERTICAL_RIGHT_SINGLE = 0xC7; // ╟
constexpr std::uint8_t VERTICAL_LEFT_SINGLE = 0xB6;  // ╢
constexpr std::uint8_t SINGLE_HORIZONTAL = 0xC4;     // ─
constexpr std::uint8_t SINGLE_VERTICAL = 0xB3;       // │
constexpr std::uint8_t FEATURE_MARK = 0xFE;          // ■

constexpr std::uint8_t NOTES_NEWLINE = 0x0A;
constexpr int NOTES_FIRST_ROW = 16;
constexpr int NOTES_LINE_BUDGET = 49;

// The left box's sides on one row.
consteval auto left_sides(int row) {
    return text(at(0, row), DOUBLE_VERTICAL, at(51, row), DOUBLE_VERTICAL);
}
// The right box on one row of the feature column: its sides and inner line.
consteval auto feature_row(int row) {
    return text(at(52, row), DOUBLE_VERTICAL, at(55, row), SINGLE_VERTICAL, at(79, row),
                DOUBLE_VERTICAL);
}
// A font number, bold, in columns 1-2 of rows 7-14.
consteval auto font_number(int font) {
    return text(at(1, 6 + font), CC_BOLD_ON, " ", static_cast<std::uint8_t>('0' + font), CC_BOLD_OFF);
}
consteval auto box_row(int row) { return text(left_sides(row), feature_row(row)); }

constexpr auto detail_frame_text = text(
    CC_UNDERLINE_OFF, CC_BOLD_OFF, CC_REVERSE_OFF, CC_CLEAR,
    DOUBLE_DOWN_RIGHT, repeat<50>(DOUBLE_HORIZONTAL), DOUBLE_DOWN_LEFT,                 // row 0
    DOUBLE_DOWN_RIGHT, repeat<2>(DOUBLE_HORIZONTAL), DOUBLE_DOWN_SINGLE,
    repeat<23>(DOUBLE_HORIZONTAL), DOUBLE_DOWN_LEFT,
    box_row(1), box_row(2), box_row(3),
    at(0, 4), VERTICAL_RIGHT_SINGLE, repeat<50>(SINGLE_HORIZONTAL), VERTICAL_LEFT_SINGLE,  // row 4
    feature_row(4),
    box_row(5), box_row(6),
    box_row(7), font_number(1), box_row(8), font_number(2), box_row(9), font_number(3),
    box_row(10), font_number(4), box_row(11), font_number(5), box_row(12), font_number(6),
    box_row(13), font_number(7),
    left_sides(14), font_number(8),                                                      // row 14
    at(52, 14), DOUBLE_UP_RIGHT, repeat<2>(DOUBLE_HORIZONTAL), DOUBLE_UP_SINGLE,
    repeat<23>(DOUBLE_HORIZONTAL), DOUBLE_UP_LEFT,
    at(0, 15), DOUBLE_UP_RIGHT, repeat<50>(DOUBLE_HORIZONTAL), DOUBLE_UP_LEFT);          // row 15

constexpr auto detail_labels_text =
    text(at(0, 0), CC_BOLD_ON, at(2, 1), "NAME:", at(2, 2), "TYPE:", at(40, 2), "DISK #:",
         at(2, 3), "DEFINITION:", at(4, 5), "FONT STYLE", at(40, 5), "PITCH", CC_BOLD_OFF);

// One label per FeatureMask bit, bit 0 on row 1.
constexpr auto feature_labels_text = text(
    at(56, 1), "Bold",
    at(56, 2), "Underline",
    at(56, 3), "Double Underline",
    at(56, 4), "Line Draw/Graphics",
    at(56, 5), "Super/Subscript",
    at(56, 6), "Type-thru",
    at(56, 7), "Advance Up/Dn/Ln",
    at(56, 8), "Overstrike",
    at(56, 9), "Redline/Strikeout",
    at(56, 10), "6/8 LPI",
    at(56, 11), "HMI",
    at(56, 12), "Microspacing",
    at(56, 13), "Foreign Characters");

constexpr auto limited_support_text =
    text(at(53, 15), CC_BOLD_ON, "Limited Support", CC_BOLD_OFF,
         at(53, 16), "Scrivolante Corporation", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 17), "does not guarantee the", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 18), "information for this", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 19), "printer to be accurate.");

constexpr auto detail_menu_text =
    text(CC_BOLD_ON, "0", CC_BOLD_OFF, " Exit; ", CC_BOLD_ON, "1", CC_BOLD_OFF, " Help; ",
         CC_BOLD_ON, "2", CC_BOLD_OFF, " Previous Printer; ", CC_BOLD_ON, "3", CC_BOLD_OFF,
         " Next Printer: ", CC_BOLD_ON, "0", CC_BOLD_OFF, CC_LEFT);

constexpr KeyRow detail_key_table[] = {
    {KEY_PAGE_UP, previous_printer},     // PgUp
    {KEY_PAGE_DOWN, next_printer},       // PgDn
    {KEY_EXIT, back_to_list},            // F7
    {KEY_HELP, detail_help},             // F3
    {KEY_UP, previous_printer},          // Up arrow
    {KEY_DOWN, next_printer},            // Down arrow
    {KEY_ENTER, back_to_list},           // Enter
    {'0', back_to_list},                 // 0 Exit
    {'1', detail_help},                  // 1 Help
    {'2', previous_printer},             // 2 Previous Printer
    {'3', next_printer},                 // 3 Next Printer
    {KEY_TABLE_END, nullptr},
};
static_assert(well_formed(detail_key_table));

void draw_screen(Program& program) {
    ScreenWriter& screen = program.screen;
    screen.print_text(detail_frame_text);
    screen.print_text(detail_labels_text);
    screen.print_text(feature_labels_text);
    show_printer_values(program);
}

}  // namespace

void open_detail_screen(Program& program) {
    draw_screen(program);
    for (;;) {
        program.screen.status_message(detail_menu_text);
        const Key key = program.keyboard.get_key();
        const LookupResult found = lookup_key(detail_key_table, key.code);
        if (!found.found || found.handler == nullptr) continue;
        found.handler(program);
        if (found.handler == back_to_list) return;
    }
}

void show_printer_values(Program& program) {
    ScreenWriter& screen = program.screen;
    const PrinterTable& table = program.table;
    const unsigned i = program.list.selected;
    const TableOffset r = table.entry_record(i);

    clear_value_areas(program);
    screen.put_at(8, 1);
    screen.print_text(table.entry_name(i));
    screen.put_at(8, 2);
    screen.print_text(table.record_type(r));
    const std::uint8_t* definition = table.record_definition(r);
    if (definition[0] == '*') {
        screen.print_text(limited_support_text);
        program.detail.limited_box_shown = true;
    }
    screen.put_at(14, 3);
    screen.print_text(definition);
    for (int font = 1; font <= FONT_COUNT; ++font) {
        screen.put_at(4, 6 + font);
        screen.print_text(table.record_style(r, font));
    }
    for (int font = 1; font <= FONT_COUNT; ++font) {
        screen.put_at(40, 6 + font);
        screen.print_text(table.record_pitch(r, font));
    }
    const std::uint16_t features = table.record_features(r);
    screen.put_char(CC_BOLD_ON);
    for (int bit = 0; bit < FEATURE_COUNT; ++bit) {
        screen.put_at(54, 1 + bit);
        screen.put_char((features >> bit) & 1 ? FEATURE_MARK : ' ');
    }
    screen.put_char(CC_BOLD_OFF);
    show_notes(program, table.record_notes(r));
    screen.put_at(48, 2);
    screen.put_char(table.record_disk(r));
}

void clear_value_areas(Program& program) {
    ScreenWriter& screen = program.screen;
    DetailFlags& flags = program.detail;
    screen.clear_rect(2, 50, 1, 3);   // name, type, disk digit, definition and their labels
    screen.clear_rect(4, 50, 7, 14);  // font styles and pitches
    if (flags.notes_shown) {
        screen.clear_rect(2, 50, 16, 22);
        flags.notes_shown = false;
    }
    if (flags.limited_box_shown) {
        screen.clear_rect(53, 79, 15, 22);
        flags.limited_box_shown = false;
    }
    screen.print_text(detail_labels_text);
}

void show_notes(Program& program, const std::uint8_t* notes) {
    if (notes[0] == 0) return;
    ScreenWriter& screen = program.screen;
    program.detail.notes_shown = true;
    const std::uint8_t* start = notes;
    for (int row = NOTES_FIRST_ROW;; ++row) {
        screen.put_at(2, row);
        // Scan at most 49 bytes; a line ends at a NUL or NL, or else at the
        // last blank seen (the line start itself when there was none).
        const std::uint8_t* end = nullptr;
        const std::uint8_t* last_blank = start;
        for (int k = 0; k < NOTES_LINE_BUDGET; ++k) {
            if (start[k] == 0 || start[k] == NOTES_NEWLINE) {
                end = start + k;
                break;
            }
            if (start[k] == ' ') last_blank = start + k;
        }
        if (end == nullptr) end = last_blank;
        if (end == start) return;  // an empty line ends the notes
        for (const std::uint8_t* p = start; p != end; ++p) screen.put_char(*p);
        const bool text_ended = *end == 0;
        start = end + 1;  // the NUL, NL or blank at the end is used up
        if (text_ended || row == WINDOW_BOTTOM) return;
    }
}

void previous_printer(Program& program) {
    if (program.list.selected == 0) return;
    --program.list.selected;
    show_printer_values(program);
}

void next_printer(Program& program) {
    if (program.list.selected + 1 >= program.table.entry_count()) return;
    ++program.list.selected;
    show_printer_values(program);
}

void detail_help(Program& program) {
    run_help_pages(program);
    draw_screen(program);
}

void back_to_list(Program& program) {
    program.screen.print_text(title_bar_text);
    program.screen.status_message(main_menu_text);
    program.list.redraw_pending = true;
    scroll_to_selection(program);
}

}  // namespace scrivo
