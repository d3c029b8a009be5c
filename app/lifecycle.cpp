#include "app/lifecycle.h"

#include "app/help_pages.h"
#include "app/menu_line.h"
#include "app/program.h"
#include "keyboard/utf8.h"
#include "screen/cp437.h"

namespace scrivo {

constexpr KeyRow main_key_table[16] = {
    {KEY_EXIT, leave_main_loop},      // F7
    {'0', leave_main_loop},           // 0 Exit
    {'1', help_from_list},            // 1 Help
    {'2', open_detail_screen},        // 2 Look
    {KEY_ENTER, open_detail_screen},  // Enter
    {KEY_HELP, help_from_list},       // F3
    {KEY_UP, move_up},                // Up arrow
    {KEY_DOWN, move_down},            // Down arrow
    {KEY_LEFT, move_left},            // Left arrow
    {KEY_RIGHT, move_right},          // Right arrow
    {KEY_SCREEN_UP, screen_up},       // grey minus, Num Lock off
    {KEY_PAGE_UP, screen_up},         // PgUp
    {KEY_SCREEN_DOWN, screen_down},   // grey plus, Num Lock off
    {KEY_PAGE_DOWN, screen_down},     // PgDn
    {KEY_HOME, home_prefix},          // Home
    {KEY_TABLE_END, nullptr},
};
static_assert(well_formed(main_key_table));

namespace {

// "3 printers fit "epson lq"" (or "no printer fits "xyz""), as the status
// line shows it: the name in code page 437, a character the screen cannot
// show (or that the screen writer would take for a control code) as '?', cut
// to fit the line.
std::vector<std::uint8_t> fits_message(const Opening& opening) {
    const std::string head = opening.printers.empty()
                                 ? std::string("no printer fits \"")
                                 : std::to_string(opening.printers.size()) + " printers fit \"";
    std::vector<std::uint8_t> text(head.begin(), head.end());
    constexpr std::size_t room = 78;  // columns 0-77, the closing quote, the cursor behind it
    for_each_character(opening.name, [&](char32_t c) {
        if (text.size() >= room) return;
        const auto byte = cp437_from_unicode(c);
        text.push_back(byte && *byte >= 0x20 ? *byte : '?');
    });
    text.push_back('"');
    text.push_back(0);
    return text;
}

// What a pointer event does on the list: a wheel notch is Up or Down, a click
// on the selected entry (or the second click of a double click) is Enter, a
// click on another entry selects it, a click on a menu choice is its key.
struct ListPointer {
    std::optional<KeyCode> key;
    int select = -1;
};

ListPointer list_pointer(const Program& program, PointerEvent event) {
    switch (event.action) {
    case PointerAction::wheel_up: return {KEY_UP};
    case PointerAction::wheel_down: return {KEY_DOWN};
    case PointerAction::click:
    case PointerAction::double_click: break;
    default: return {};
    }
    const int entry = list_entry_at(program, event.row, event.column);
    if (entry >= 0) {
        if (entry == program.list.selected) return {KEY_ENTER};
        return {std::nullopt, entry};
    }
    // The second click of a double click answers no menu: the printer
    // screen's menu stands where the list's was.
    if (event.row == STATUS_ROW && event.action == PointerAction::click) {
        return {menu_choice_at(main_menu_text.data(), event.column)};
    }
    return {};
}

}  // namespace

int run_program(Program& program, const Opening& opening) {
    ScreenWriter& screen = program.screen;
    screen.reset_attributes();
    screen.put_char(CC_CLEAR);
    screen.status_message(banner_text);
    delay_hundredths(program, 100);
    program.keyboard.drop_pointer_events();  // nothing could be clicked during the banner
    screen.put_char(CC_REVERSE_OFF);
    run_main_loop(program, opening);
    screen.put_char(CC_CLEAR);
    program.display.flush();
    return 0;
}

void run_main_loop(Program& program, const Opening& opening) {
    ScreenWriter& screen = program.screen;
    ListState& list = program.list;
    screen.print_text(title_bar_text);
    list.selected = 0;
    list.first_visible = 0;
    list.end_visible = PAGE_ENTRIES;
    draw_list_page(program);
    highlight_selection(program);

    // A printer named from outside: selected as the name search selects, then opened as Enter opens it.
    bool menu_due = true;
    if (opening.printers.empty() && !opening.name.empty()) {
        screen.status_message(fits_message(opening).data());
        menu_due = false;
    } else if (!opening.printers.empty()) {
        land_on(program, opening.printers.front());
        if (opening.printers.size() == 1) {
            open_detail_screen(program);
        } else {
            screen.status_message(fits_message(opening).data());
            menu_due = false;
        }
    }

    for (;;) {
        if (menu_due) screen.status_message(main_menu_text);
        menu_due = true;
        program.tell(Showing::list);
        const Input input = program.keyboard.get_input();
        Key key = input.key;
        if (input.pointer) {
            const ListPointer meant = list_pointer(program, *input.pointer);
            if (meant.select >= 0) {
                select_entry(program, static_cast<std::uint16_t>(meant.select));
                continue;
            }
            if (!meant.key) {
                menu_due = false;  // draws nothing, and the status line keeps what it says
                continue;
            }
            key = {*meant.key, KeyClass::ordinary};
        }
        const LookupResult found = lookup_key(main_key_table, key.code);
        if (found.found) {
            if (found.handler != nullptr) found.handler(program);
            if (found.handler == leave_main_loop) return;
            continue;
        }
        // Unbound: a special key, or a printable one other than a blank, starts a name search.
        const bool starts_search =
            key.key_class == KeyClass::special || (is_printable(key.code) && key.code != ' ');
        if (!starts_search) continue;
        const SearchEnd end = name_search(program, key.code);
        screen.status_message(main_menu_text);
        if (end.next != nullptr) end.next(program);
        if (end.select >= 0) select_entry(program, static_cast<std::uint16_t>(end.select));
    }
}

void leave_main_loop(Program&) {
    // The main loop ends after running this handler.
}

void help_from_list(Program& program) {
    run_help_pages(program);
    program.screen.print_text(title_bar_text);
    draw_list_page(program);
    highlight_selection(program);
    program.screen.status_message(main_menu_text);
}

void delay_hundredths(Program& program, std::uint16_t n) {
    const int wanted_seconds = n / 100;
    const int wanted_hundredths = n % 100;
    program.display.flush();
    const TimeOfDay start = program.clock.now();
    for (;;) {
        const TimeOfDay now = program.clock.now();
        int h = now.hundredths - start.hundredths;
        int s = now.seconds - start.seconds;
        if (h < 0) {
            h += 100;
            s -= 1;
        }
        if (s < 0) s += 60;
        const int elapsed = s * 100 + h;
        const int wanted = wanted_seconds * 100 + wanted_hundredths;
        if (elapsed >= wanted) return;
        // Sleep through the rest rather than poll the clock.
        program.clock.sleep_hundredths(wanted - elapsed);
    }
}

}  // namespace scrivo
