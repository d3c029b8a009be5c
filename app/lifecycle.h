#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "screen/layout_text.h"

namespace scrivo {

struct Program;

// The start-up banner, alone on the status line for one second: a reverse
// bar of 79 characters like the title bar. It leaves reverse video on;
// start-up turns it off.
// clang-format off
inline constexpr auto banner_text =
    text(CC_REVERSE_ON, blanks<8>, "SCRIVO Printers  -  how each printer handles fonts and features",
         blanks<8>);
static_assert(banner_text.size() - 2 == 79, "the banner must not reach column 79, which would scroll");

inline constexpr auto title_bar_text =
    text(CC_CLEAR, CC_REVERSE_ON, blanks<32>, "SCRIVO Printers", blanks<32>, CC_NEWLINE,
         CC_REVERSE_OFF);

inline constexpr auto main_menu_text =
    text(CC_BOLD_ON, "0", CC_BOLD_OFF, " Exit; ", CC_BOLD_ON, "1", CC_BOLD_OFF, " Help; ",
         CC_BOLD_ON, "2", CC_BOLD_OFF, " Look: ", CC_BOLD_ON, "2", CC_BOLD_OFF, CC_LEFT);
// clang-format on

// Where the program opens, for a printer named from outside (the command
// line, a page's address): the printers that fit the name, in list order.
// No name: the list's first printer, as usual. One printer: its screen, over
// the list with it selected. Several: the list with the first of them
// selected, and until the first key the status line says how many fit the
// name; none (a page's address): the list, and the status line says so.
struct Opening {
    std::vector<int> printers;
    std::string name;  // as given (UTF-8)
};

// Runs the program from start-up to the cleared screen at its end; returns
// the exit status, always 0.
int run_program(Program& program, const Opening& opening = {});

void run_main_loop(Program& program, const Opening& opening = {});
// Returns after at least n hundredths of a second of time of day (n / 100 below 60).
void delay_hundredths(Program& program, std::uint16_t n);

// Key handlers of the list screen.
void leave_main_loop(Program& program);
void help_from_list(Program& program);

extern const KeyRow main_key_table[16];

}  // namespace scrivo
