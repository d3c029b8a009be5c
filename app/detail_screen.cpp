/*
 * Shows one printer's record as a full screen and lets the user step through the table, read help
 * or go back to the list. open_detail_screen draws the screen, then loops: it prints the menu
 * line, turns a key or pointer event into a key code and runs the handler found in
 * detail_key_table. The frame and labels are fixed texts, while show_printer_values fills in what
 * belongs to the printer at program.list.selected, the index shared with the list screen. The
 * flags in program.detail tell clear_value_areas which optional areas the last printer left
 * behind.
 */
#include "app/detail_screen.h"

#include "app/help_pages.h"
#include "app/lifecycle.h"
#include "app/menu_line.h"
#include "app/program.h"
#include "screen/layout_text.h"

namespace scrivo {

namespace {

// Code page 437 box characters.
constexpr std::uint8_t DOUBLE_HORIZONTAL = 0xCD;      // ═
constexpr std::uint8_t DOUBLE_VERTICAL = 0xBA;        // ║
constexpr std::uint8_t DOUBLE_DOWN_RIGHT = 0xC9;      // ╔
constexpr std::uint8_t DOUBLE_DOWN_LEFT = 0xBB;       // ╗
constexpr std::uint8_t DOUBLE_UP_RIGHT = 0xC8;        // ╚
constexpr std::uint8_t DOUBLE_UP_LEFT = 0xBC;         // ╝
constexpr std::uint8_t DOUBLE_DOWN_SINGLE = 0xD1;     // ╤
constexpr std::uint8_t DOUBLE_UP_SINGLE = 0xCF;       // ╧
constexpr std::uint8_t VERTICAL_RIGHT_SINGLE = 0xC7;  // ╟
constexpr std::uint8_t VERTICAL_LEFT_SINGLE = 0xB6;   // ╢
constexpr std::uint8_t SINGLE_HORIZONTAL = 0xC4;      // ─
constexpr std::uint8_t SINGLE_VERTICAL = 0xB3;        // │
constexpr std::uint8_t FEATURE_MARK = 0xFE;           // ■

// The labels in the left box; each value stands one blank after its label,
// the font styles and pitches under their headings.
constexpr char NAME_LABEL[] = "NAME:";
constexpr char TYPE_LABEL[] = "TYPE:";
constexpr char DISK_LABEL[] = "DISK #:";
constexpr char DEFINITION_LABEL[] = "DEFINITION:";
constexpr int LABEL_COLUMN = 2;  // NAME, TYPE and DEFINITION
constexpr int DISK_LABEL_COLUMN = 40;
constexpr int STYLE_COLUMN = 4;   // under FONT STYLE
constexpr int PITCH_COLUMN = 40;  // under PITCH
constexpr int NAME_ROW = 1;
constexpr int TYPE_ROW = 2;  // the disk digit's too
constexpr int DEFINITION_ROW = 3;
constexpr int HEADING_ROW = 5;

// Taking the label as an array reference keeps its length known at compile time, so a changed
// label moves its value along. For "NAME:" N is 6 and the value starts at 2 + 5 + 1 = 8; for "DISK
// #:" it starts at 40 + 7 + 1 = 48.
template <std::size_t N>
constexpr int value_column(int label_column, const char (&)[N]) {  // N counts the NUL
    return label_column + static_cast<int>(N - 1) + 1;
}
constexpr int NAME_COLUMN = value_column(LABEL_COLUMN, NAME_LABEL);
constexpr int TYPE_COLUMN = value_column(LABEL_COLUMN, TYPE_LABEL);
constexpr int DISK_COLUMN = value_column(DISK_LABEL_COLUMN, DISK_LABEL);
constexpr int DEFINITION_COLUMN = value_column(LABEL_COLUMN, DEFINITION_LABEL);

// Fonts 1-8 on rows 7-14; FeatureMask bits 0-12 on rows 1-13, a mark left of each label.
constexpr int font_row(int font) { return 6 + font; }
constexpr int feature_bit_row(int bit) { return 1 + bit; }
constexpr int FEATURE_MARK_COLUMN = 54;
constexpr int FEATURE_LABEL_COLUMN = 56;
constexpr int NOTES_COLUMN = 2;

// The left box's sides on one row.
consteval auto left_sides(int row) { return text(at(0, row), DOUBLE_VERTICAL, at(51, row), DOUBLE_VERTICAL); }
// The right box on one row of the feature column: its sides and inner line.
consteval auto feature_row(int row) {
    return text(at(52, row), DOUBLE_VERTICAL, at(55, row), SINGLE_VERTICAL, at(79, row), DOUBLE_VERTICAL);
}
// A font number, bold, in columns 1-2 of rows 7-14.
consteval auto font_number(int font) {
    // Adding to '0' gives a single digit, which holds only up to font 9. The digit lands in column
    // 2, left of the area that clear_value_areas blanks on these rows, so it survives a change of
    // printer.
    return text(at(1, font_row(font)), CC_BOLD_ON, " ", static_cast<std::uint8_t>('0' + font), CC_BOLD_OFF);
}
// The label of FeatureMask bit b.
template <std::size_t N>
consteval auto feature_label(int bit, const char (&label)[N]) {
    return text(at(FEATURE_LABEL_COLUMN, feature_bit_row(bit)), label);
}
// Fits only rows where both boxes have plain sides. Row 4 has the left box's divider and row 14
// the right box's bottom edge, so the frame builds those two from parts.
consteval auto box_row(int row) { return text(left_sides(row), feature_row(row)); }

// clang-format off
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

// Kept apart from the frame because clear_value_areas wipes the labels on rows 1-3 along with the
// values and then prints this text again.
constexpr auto detail_labels_text =
    text(at(0, 0), CC_BOLD_ON,
         at(LABEL_COLUMN, NAME_ROW), NAME_LABEL,
         at(LABEL_COLUMN, TYPE_ROW), TYPE_LABEL,
         at(DISK_LABEL_COLUMN, TYPE_ROW), DISK_LABEL,
         at(LABEL_COLUMN, DEFINITION_ROW), DEFINITION_LABEL,
         at(STYLE_COLUMN, HEADING_ROW), "FONT STYLE",
         at(PITCH_COLUMN, HEADING_ROW), "PITCH",
         CC_BOLD_OFF);

// One label per FeatureMask bit, bit 0 on row 1.
constexpr auto feature_labels_text = text(
    feature_label(0, "Bold"),
    feature_label(1, "Underline"),
    feature_label(2, "Double Underline"),
    feature_label(3, "Line Draw/Graphics"),
    feature_label(4, "Super/Subscript"),
    feature_label(5, "Type-thru"),
    feature_label(6, "Advance Up/Dn/Ln"),
    feature_label(7, "Overstrike"),
    feature_label(8, "Redline/Strikeout"),
    feature_label(9, "6/8 LPI"),
    feature_label(10, "HMI"),
    feature_label(11, "Microspacing"),
    feature_label(12, "Foreign Characters"));

constexpr auto limited_support_text =
    text(at(53, 15), CC_BOLD_ON, "Limited Support", CC_BOLD_OFF,
         at(53, 16), "Scrivolante Corporation", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 17), "does not guarantee the", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 18), "information for this", CC_BOLD_ON, CC_BOLD_OFF,
         at(53, 19), "printer to be accurate.");

// Also serves clicks: detail_pointer hands this text to menu_choice_at, so a choice added here
// needs its row in detail_key_table. The closing CC_LEFT sets the cursor back on the default 0.
constexpr auto detail_menu_text =
    text(CC_BOLD_ON, "0", CC_BOLD_OFF, " Exit; ", CC_BOLD_ON, "1", CC_BOLD_OFF, " Help; ",
         CC_BOLD_ON, "2", CC_BOLD_OFF, " Previous Printer; ", CC_BOLD_ON, "3", CC_BOLD_OFF,
         " Next Printer: ", CC_BOLD_ON, "0", CC_BOLD_OFF, CC_LEFT);
// clang-format on

constexpr KeyRow detail_key_table[] = {
    {KEY_PAGE_UP, previous_printer},  // PgUp
    {KEY_PAGE_DOWN, next_printer},    // PgDn
    {KEY_EXIT, back_to_list},         // F7
    {KEY_HELP, detail_help},          // F3
    {KEY_UP, previous_printer},       // Up arrow
    {KEY_DOWN, next_printer},         // Down arrow
    {KEY_ENTER, back_to_list},        // Enter
    {'0', back_to_list},              // 0 Exit
    {'1', detail_help},               // 1 Help
    {'2', previous_printer},          // 2 Previous Printer
    {'3', next_printer},              // 3 Next Printer
    {KEY_TABLE_END, nullptr},
};
static_assert(well_formed(detail_key_table));

// A wheel notch steps as Up and Down do; a click on a menu choice is its key
// (the second click of a double click is none).
std::optional<KeyCode> detail_pointer(PointerEvent event) {
    switch (event.action) {
    case PointerAction::wheel_up: return KEY_UP;
    case PointerAction::wheel_down: return KEY_DOWN;
    case PointerAction::click:
        if (event.row == STATUS_ROW) return menu_choice_at(detail_menu_text.data(), event.column);
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

// The frame text has to come first, since it starts with CC_CLEAR and would wipe anything drawn
// earlier.
void draw_detail_screen(Program& program) {
    ScreenWriter& screen = program.screen;
    screen.print_text(detail_frame_text);
    screen.print_text(detail_labels_text);
    screen.print_text(feature_labels_text);
    show_printer_values(program);
}

void open_detail_screen(Program& program) {
    draw_detail_screen(program);
    bool menu_due = true;
    for (;;) {
        // The menu is printed again on each pass except after a pointer event without meaning.
        // This also restores it after detail_help, whose redraw leaves the menu line out.
        if (menu_due) program.screen.status_message(detail_menu_text);
        menu_due = true;
        program.tell(Showing::printer, program.list.selected);
        const Input input = program.keyboard.get_input();
        KeyCode code = input.key.code;
        if (input.pointer) {
            const std::optional<KeyCode> meant = detail_pointer(*input.pointer);
            if (!meant) {
                menu_due = false;  // an ignored click draws nothing
                continue;
            }
            code = *meant;
        }
        const LookupResult found = lookup_key(detail_key_table, code);
        if (!found.found || found.handler == nullptr) continue;
        found.handler(program);
        // Handlers return nothing, so the loop recognises its end by the handler's address.
        // Another handler meant to leave this screen would need the same test.
        if (found.handler == back_to_list) return;
    }
}

void show_printer_values(Program& program) {
    ScreenWriter& screen = program.screen;
    const PrinterTable& table = program.table;
    const unsigned i = program.list.selected;
    const TableOffset r = table.entry_record(i);

    // Clearing comes before any value is written, since a shorter name or style would otherwise
    // leave the tail of the old one on screen.
    clear_value_areas(program);
    screen.put_at(NAME_COLUMN, NAME_ROW);
    screen.print_text(table.entry_name(i));
    screen.put_at(TYPE_COLUMN, TYPE_ROW);
    screen.print_text(table.record_type(r));
    const std::uint8_t* definition = table.record_definition(r);
    // An asterisk as the first byte of the definition calls up the limited support notice; it is
    // still printed as part of the definition.
    if (definition[0] == '*') {
        screen.print_text(limited_support_text);
        program.detail.limited_box_shown = true;
    }
    screen.put_at(DEFINITION_COLUMN, DEFINITION_ROW);
    screen.print_text(definition);
    for (int font = 1; font <= FONT_COUNT; ++font) {
        screen.put_at(STYLE_COLUMN, font_row(font));
        screen.print_text(table.record_style(r, font));
    }
    for (int font = 1; font <= FONT_COUNT; ++font) {
        screen.put_at(PITCH_COLUMN, font_row(font));
        screen.print_text(table.record_pitch(r, font));
    }
    const std::uint16_t features = table.record_features(r);
    screen.put_char(CC_BOLD_ON);
    for (int bit = 0; bit < FEATURE_COUNT; ++bit) {
        screen.put_at(FEATURE_MARK_COLUMN, feature_bit_row(bit));
        // Bit b belongs to row 1 + b: features 0x0005 marks row 1, Bold, and row 3, Double
        // Underline. A bit that is 0 writes a blank, which removes the last printer's mark, as
        // clear_value_areas does not touch column 54.
        screen.put_char((features >> bit) & 1 ? FEATURE_MARK : ' ');
    }
    screen.put_char(CC_BOLD_OFF);
    show_notes(program, table.record_notes(r));
    screen.put_at(DISK_COLUMN, TYPE_ROW);
    screen.put_char(table.record_disk(r));
}

void clear_value_areas(Program& program) {
    ScreenWriter& screen = program.screen;
    DetailFlags& flags = program.detail;
    screen.clear_rect(2, 50, 1, 3);   // name, type, disk digit, definition and their labels
    screen.clear_rect(4, 50, 7, 14);  // font styles and pitches
    // Rows 16-22 are blanked only if notes were written there. The flag is lowered here and raised
    // again by show_notes, so a printer with empty notes leaves it false.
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
    // A line is a range without a NUL of its own, so it is written byte by byte. At most 48 bytes
    // from column 2 end at column 49, inside the cleared columns 2-50. The returned pointer is not
    // used, so text beyond the last row stays unshown.
    lay_out_notes(notes, [&](int row, const std::uint8_t* begin, const std::uint8_t* end) {
        screen.put_at(NOTES_COLUMN, row);
        for (const std::uint8_t* p = begin; p != end; ++p) screen.put_char(*p);
    });
}

void previous_printer(Program& program) {
    if (program.list.selected == 0) return;
    --program.list.selected;
    show_printer_values(program);
}

void next_printer(Program& program) {
    // Comparing selected + 1 with the count needs no subtraction that could go below zero for an
    // empty table. With three entries, index 2 gives 3 >= 3 and the screen stays as it is.
    if (program.list.selected + 1 >= program.table.entry_count()) return;
    ++program.list.selected;
    show_printer_values(program);
}

void detail_help(Program& program) {
    run_help_pages(program);
    draw_detail_screen(program);
}

void back_to_list(Program& program) {
    program.screen.print_text(title_bar_text);
    program.screen.status_message(main_menu_text);
    program.list.redraw_pending = true;
    scroll_to_selection(program);
}

}  // namespace scrivo
