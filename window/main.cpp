// scrivo-printers-window: the program in a window of its own, with the PC's
// screen and keyboard. Closing the window ends it as the Exit key does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/lifecycle.h"
#include "app/program.h"
#include "window/interim_bios_step.h"
#include "window/window_session.h"

namespace {

constexpr const char* PROGRAM = "scrivo-printers-window";

constexpr const char* HELP_TEXT =
    "Usage: scrivo-printers-window [--mono]\n"
    "How each printer handles fonts and features, on the PC's own screen and keyboard.\n"
    "\n"
    "  --mono     show the screen as a monochrome display does\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace scrivo;
    vga::Look look = vga::Look::colour;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mono") {
            look = vga::Look::mono;
        } else if (arg == "--help") {
            std::fputs(HELP_TEXT, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("%s %s\n", PROGRAM, SCRIVO_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s' (try --help)\n", PROGRAM, argv[i]);
            return 2;
        }
    }
    try {
        // Measurements and tests may hold the blink still; users have no reason to.
        const char* still = std::getenv("SCRIVO_WINDOW_NO_BLINK");
        window::WindowSession session(look, window::interim_bios_step, !(still && *still == '1'));
        Program program(session, session, session, builtin_printer_table());
        return run_program(program);
    } catch (const window::WindowClosed&) {
        return 0;
    } catch (const window::NoWindow& e) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", PROGRAM, e.what());
        return 1;
    }
}
