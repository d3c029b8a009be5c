/*
 * Holds the help texts as compile-time string views, one a program, in the form ProgramText::usage
 * takes. answer_arguments copies such a text into its Answer and deliver writes it byte for byte
 * without adding a newline, so each text has to end in one itself. The adjacent literals join into
 * one string, and a line that lacks its \n runs into the next. Nothing in these strings is derived
 * from the code: a changed option, key or exit status has to be changed here by hand. The short
 * forms -h and -V are accepted too, though the texts do not list them.
 */
#pragma once
// What each program prints for --help. Kept together so that they read
// alike; every line fits an 80-column terminal.
#include <string_view>

namespace scrivo::cli {

// The options pass through two stages: take_doors handles NAME, --show, --list and --ascii, then
// answer_arguments refuses what is left apart from help and version. --no-mouse has to be taken
// out before the second stage, or it would be refused as unknown. Status 2 is EXIT_USAGE, while
// 130 and 129 are 128 plus the numbers of SIGINT (2) and SIGHUP (1). The 203 is plain text and
// does not follow the table's entry_count.
inline constexpr std::string_view PROGRAM_USAGE =
    "Usage: scrivo-printers [--help | --version]\n"
    "       scrivo-printers [--no-mouse] [NAME]\n"
    "       scrivo-printers --show NAME [--ascii]\n"
    "       scrivo-printers --list [--ascii]\n"
    "\n"
    "An interactive reference of the 203 printers that the Scrivolante word\n"
    "processor supports: for each, its type, the printer definition and disk,\n"
    "how the eight fonts come out, the features it supports, and notes.\n"
    "Runs full-screen in any terminal of at least 80x24. NAME opens that\n"
    "printer's screen (letters and digits count, case ignored: fx80 is the Epson\n"
    "FX-80; several fitting are counted on the list). --show prints its screen\n"
    "as text, --list every name; --ascii keeps the text to ASCII.\n"
    "\n"
    "The mouse works too: a click on a name selects it, a click on the selected\n"
    "name or a double click opens it, the wheel moves as Up and Down do, and the\n"
    "menu line's choices and help's Y/N answer a click. Shift with the mouse\n"
    "selects text in most terminals; --no-mouse leaves the mouse to the terminal.\n"
    "\n"
    "List screen:\n"
    "  Up, Down, Left, Right  move (Ctrl-W, Ctrl-Z, Ctrl-Y, Ctrl-X too)\n"
    "  PgUp, PgDn             a screen up or down (grey - and + with Num Lock off)\n"
    "  Home, then a move      to the screen's edge; Home Home, then a move: to\n"
    "                         the list's first or last printer\n"
    "  typing a name          searches; Backspace takes a letter back, F1 cancels\n"
    "  2 or Enter             show the selected printer\n"
    "  1 or F3                help\n"
    "  0, F7 or Alt-=         exit\n"
    "Printer screen:\n"
    "  Up, PgUp or 2          previous printer\n"
    "  Down, PgDn or 3        next printer\n"
    "  1 or F3                help\n"
    "  0, Enter or F7         back to the list\n"
    "Help: Y shows the next page, any other key ends help.\n"
    "Ctrl-C ends the program on any screen.\n"
    "\n"
    "Exit status: 0 after exit; 130 after Ctrl-C; 128 + the signal's number when\n"
    "a signal ends it; 129 when the terminal goes away; 1 when NAME fits no\n"
    "printer (or several, for --show); 2 for an unknown argument or when\n"
    "standard input and output are not a terminal.\n"
    "\n"
    "When a key seems to do the wrong thing, run scrivo-keys: it shows what the\n"
    "terminal sends for each key and how the program reads it.\n"
    "See the manual page scrivo-printers(1).\n";

// --mouse has to be taken out before answer_arguments runs, which knows the help and version
// options alone. Ctrl-C is the normal way out, yet its status is 130 as in scrivo-printers; the
// window viewer's text promises 0, so the two paragraphs are not interchangeable.
inline constexpr std::string_view KEY_VIEWER_USAGE =
    "Usage: scrivo-keys [--help | --version]\n"
    "       scrivo-keys [--mouse]\n"
    "\n"
    "Shows, for every key pressed, the bytes the terminal sent, the PC key\n"
    "press they became, the key code and class that SCRIVO Printers reads,\n"
    "and the Shift and Num Lock state. For checking a terminal by hand when a\n"
    "key seems to do the wrong thing in scrivo-printers.\n"
    "\n"
    "  --mouse  turn the mouse reports on as scrivo-printers does, and show\n"
    "           each press, release, click, double click and wheel notch at\n"
    "           its row and column of the program's screen (from 0)\n"
    "\n"
    "Press Ctrl-C to quit.\n"
    "\n"
    "Exit status: 130 after Ctrl-C; 129 when the terminal goes away; 2 for an\n"
    "unknown argument or when standard input and output are not a terminal.\n"
    "See the manual page scrivo-keys(1).\n";

// NAME is the one door offered here: with text_doors false, take_doors leaves --show, --list and
// --ascii in the remainder, where answer_arguments refuses them with status 2.
inline constexpr std::string_view WINDOW_PROGRAM_USAGE =
    "Usage: scrivo-printers-window [--mono] [--help | --version]\n"
    "       scrivo-printers-window [--mono] [NAME]\n"
    "\n"
    "SCRIVO Printers in a window of its own, on the PC's own screen and\n"
    "keyboard: 80x25 characters of 9x16 pixels in code page 437, the VGA\n"
    "colours and blinking, and every key of the PC keyboard as the program\n"
    "knows it (the grey - and + with the real Num Lock, Alt with keypad digits\n"
    "for any character). The keys are those of scrivo-printers.\n"
    "\n"
    "  --mono  show the screen as a monochrome display does\n"
    "  NAME    open that printer's screen, as scrivo-printers NAME does\n"
    "\n"
    "Closing the window ends the program as Exit does.\n"
    "Exit status: 0 after exit; 1 when no window can be opened; 2 for an\n"
    "unknown argument.\n"
    "See the manual page scrivo-printers-window(1).\n";

// With no option of its own, this command line can be settled by answer_arguments alone: no
// arguments runs the viewer, and anything but help or version ends with status 2.
inline constexpr std::string_view WINDOW_KEY_VIEWER_USAGE =
    "Usage: scrivo-keys-window [--help | --version]\n"
    "\n"
    "Shows, for every key pressed in its window, the PC key press the window\n"
    "made of the physical key, the key code and class that SCRIVO Printers\n"
    "reads, and the Shift and Num Lock state that came with it. For checking a\n"
    "keyboard by hand when a key seems to do the wrong thing in\n"
    "scrivo-printers-window.\n"
    "Press Ctrl-C or close the window to quit.\n"
    "\n"
    "Exit status: 0 after Ctrl-C or closing the window; 1 when no window can be\n"
    "opened; 2 for an unknown argument.\n"
    "See the manual page scrivo-keys-window(1).\n";

// Status 2 covers two refusals, an unknown argument and a terminal as standard output. The --help
// text goes to standard output as well, so with > FILE it lands in the file.
inline constexpr std::string_view TABLE_DUMP_USAGE =
    "Usage: printer-table-dump [--help | --version] > FILE\n"
    "\n"
    "Writes the printer table built into SCRIVO Printers to standard output as\n"
    "raw bytes, for a hex viewer or a comparison. Refuses to write them to a\n"
    "terminal (status 2).\n";

}  // namespace scrivo::cli
