#include "app/name_search.h"

#include <algorithm>

#include "app/detail_screen.h"
#include "app/list_view.h"
#include "app/program.h"
#include "screen/layout_text.h"

namespace scrivo {

namespace {

constexpr auto search_prompt_text = text(CC_BOLD_ON, "Name Search: ");

// Lower-case letters above 'z' and what they become; bytes not listed stay.
struct UpcasePair {
    std::uint8_t from;
    std::uint8_t to;
};
constexpr UpcasePair upcase_pairs[] = {
    {0x84, 0x8E},  // ä Ä
    {0x83, 0x41},  // â A
    {0x85, 0x41},  // à A
    {0xA0, 0x41},  // á A
    {0x86, 0x8F},  // å Å
    {0x89, 0x45},  // ë E
    {0x88, 0x45},  // ê E
    {0x8A, 0x45},  // è E
    {0x82, 0x45},  // é E
    {0x8B, 0x49},  // ï I
    {0x8C, 0x49},  // î I
    {0x8D, 0x49},  // ì I
    {0xA1, 0x49},  // í I
    {0x94, 0x99},  // ö Ö
    {0x93, 0x4F},  // ô O
    {0x95, 0x4F},  // ò O
    {0xA2, 0x4F},  // ó O
    {0x81, 0x9A},  // ü Ü
    {0x96, 0x55},  // û U
    {0x97, 0x55},  // ù U
    {0xA3, 0x55},  // ú U
    {0x91, 0x92},  // æ Æ
    {0x87, 0x80},  // ç Ç
    {0xA4, 0xA5},  // ñ Ñ
    {0x9B, 0x9D},  // ¢ ¥
};
static_assert(std::size(upcase_pairs) == 25);

}  // namespace

constexpr KeyRow search_key_table[13] = {
    {KEY_LEFT, move_left},            // Left arrow
    {KEY_RIGHT, move_right},          // Right arrow
    {KEY_UP, move_up},                // Up arrow
    {KEY_DOWN, move_down},            // Down arrow
    {KEY_SCREEN_UP, screen_up},       // grey minus, Num Lock off
    {KEY_PAGE_UP, screen_up},         // PgUp
    {KEY_SCREEN_DOWN, screen_down},   // grey plus, Num Lock off
    {KEY_PAGE_DOWN, screen_down},     // PgDn
    {KEY_HOME, home_prefix},          // Home
    {KEY_EXIT, nullptr},              // F7: ends the search, not the program
    {KEY_CANCEL, nullptr},            // F1
    {KEY_ENTER, open_detail_screen},  // Enter
    {KEY_TABLE_END, nullptr},
};
static_assert(well_formed(search_key_table));

std::uint8_t upcase_char(std::uint8_t c) {
    if (c < 'a') return c;
    if (c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
    for (const UpcasePair& pair : upcase_pairs) {
        if (pair.from == c) return pair.to;
    }
    return c;
}

Comparison compare_prefix(const Program& program, int i) {
    if (i < 0 || i >= program.table.entry_count()) return Comparison::before;
    const SearchBuffer& search = program.search;
    const std::uint8_t* name = program.table.entry_name(static_cast<unsigned>(i));
    for (int k = 0; k < search.length; ++k) {
        // Signed 8-bit comparison: bytes 0x80-0xFF sort before 0x00-0x7F. The
        // name's NUL takes part; no typed byte is 0, so the walk stops there.
        const auto a = static_cast<std::int8_t>(search.text[k]);
        const auto b = static_cast<std::int8_t>(upcase_char(name[k]));
        if (a != b) return a < b ? Comparison::before : Comparison::after;
    }
    return Comparison::equal;
}

int find_name(const Program& program) {
    const int n = program.table.entry_count();
    int step = (n + 1) / 2;
    int probe = step;
    while (step != 0) {
        step = step == 1 ? 0 : (step + 1) / 2;
        const Comparison r = compare_prefix(program, probe);
        if (r == Comparison::before) {
            probe -= step;
        } else if (r == Comparison::after) {
            probe += step;
        } else {
            // The first of the run of matching entries.
            while (compare_prefix(program, probe - 1) == Comparison::equal) --probe;
            return probe;
        }
    }
    return probe;
}

int find_landing(const Program& program) {
    // The list is not sorted the way the probe compares, so the probe can miss names that begin with
    // the text: then the first of them in list order is the landing, in place of the probe's.
    const int n = program.table.entry_count();
    const int probe = find_name(program);
    if (compare_prefix(program, std::clamp(probe, 0, n - 1)) == Comparison::equal) return probe;
    for (int i = 0; i < n; ++i) {
        if (compare_prefix(program, i) == Comparison::equal) return i;
    }
    return probe;
}

void land_on(Program& program, int landing) {
    ListState& list = program.list;
    landing = std::clamp(landing, 0, program.table.entry_count() - 1);
    if (landing == list.selected) return;  // neither the list nor the highlight is redrawn
    draw_list_entry(program, list.selected);
    list.selected = static_cast<std::uint16_t>(landing);
    scroll_to_selection(program);
}

namespace {

// Stores key upper-cased behind the text; false when the text is full and the key is dropped.
bool add_character(SearchBuffer& search, KeyCode key) {
    if (search.length == SearchBuffer::CAPACITY) return false;
    search.text[search.length++] = upcase_char(key);
    return true;
}

// Searches the text afresh, moves the selection to the landing and shows the
// bold prompt and the text on the status line, the cursor just behind it.
void search_move_and_show(Program& program) {
    land_on(program, find_landing(program));
    ScreenWriter& screen = program.screen;
    const SearchBuffer& search = program.search;
    screen.status_message(search_prompt_text);
    for (int k = 0; k < search.length; ++k) screen.put_char(search.text[k]);
    screen.put_char(CC_BOLD_OFF);
}

}  // namespace

SearchEnd name_search(Program& program, KeyCode key) {
    SearchBuffer& search = program.search;
    if (add_character(search, key)) search_move_and_show(program);
    for (;;) {
        const Input input = program.keyboard.get_input();
        Key typed = input.key;
        if (input.pointer) {
            const PointerEvent& event = *input.pointer;
            if (event.action == PointerAction::click || event.action == PointerAction::double_click) {
                search.length = 0;
                return {nullptr, list_entry_at(program, event.row, event.column)};
            }
            if (event.action == PointerAction::wheel_up) {
                typed = {KEY_UP, KeyClass::ordinary};
            } else if (event.action == PointerAction::wheel_down) {
                typed = {KEY_DOWN, KeyClass::ordinary};
            } else {
                continue;
            }
        }
        const LookupResult found = lookup_key(search_key_table, typed.code);
        if (found.found) {
            search.length = 0;
            return {found.handler};
        }
        if (typed.key_class == KeyClass::special || is_printable(typed.code)) {
            if (add_character(search, typed.code)) search_move_and_show(program);
        } else if (typed.code == KEY_RUBOUT) {
            if (--search.length == 0) return {};  // the selection stays where the search put it
            search_move_and_show(program);
        }
        // Any other key is ignored; the status line keeps the text.
    }
}

}  // namespace scrivo
