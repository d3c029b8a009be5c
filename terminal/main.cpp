// The program's entry point: the core on the terminal back end.
// The command line is answered before the terminal is touched.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/lifecycle.h"
#include "app/program.h"
#include "cli/command_line.h"
#include "cli/usage_texts.h"
#include "terminal/session.h"
#include "terminal/system_clock.h"
#include "terminal/tty.h"

int main(int argc, char** argv) {
    using namespace scrivo;
    if (const auto answer = cli::answer_arguments(argc, argv, {"scrivo-printers", cli::PROGRAM_USAGE})) {
        return cli::deliver(*answer);
    }
    std::setlocale(LC_ALL, "");
    const char* term = std::getenv("TERM");
    if (const auto why = term::why_not_interactive(STDIN_FILENO, STDOUT_FILENO, term)) {
        std::fprintf(stderr, "scrivo-printers: %s\n", why->c_str());
        return 2;
    }
    std::set_terminate([] {
        term::emergency_restore();
        std::abort();
    });
    try {
        term::Session session(STDIN_FILENO, STDOUT_FILENO, term);
        term::SystemClock clock;
        Program program(session.display(), session.keys(), clock, builtin_printer_table());
        const int status = run_program(program);
        session.restore();
        return status;
    } catch (const term::TerminalGone&) {
        return term::EXIT_TERMINAL_GONE;
    }
}
