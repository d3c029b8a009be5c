// The program's entry point: the core on the terminal back end.
// The command line is answered before the terminal is touched: --help,
// --version, the doors to one printer (NAME, --show NAME, --list), and
// --no-mouse.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/lifecycle.h"
#include "app/printer_names.h"
#include "app/program.h"
#include "cli/command_line.h"
#include "cli/printer_doors.h"
#include "cli/quoted.h"
#include "cli/usage_texts.h"
#include "terminal/printer_text.h"
#include "terminal/session.h"
#include "terminal/system_clock.h"
#include "terminal/tty.h"

namespace {

using namespace scrivo;

constexpr const char* PROGRAM = "scrivo-printers";

// What the name given fits, or the message and status 1 when it picks no
// printer: none fits, or (for --show) several do.
std::optional<cli::Answer> refuse_name(const std::string& name, const std::vector<int>& fits, bool need_one,
                                       term::TextCharset charset) {
    const std::string p = PROGRAM;
    if (fits.empty()) return cli::Answer{1, "", cli::no_printer_fits(p, name), p};
    if (need_one && fits.size() > 1) {
        std::string err =
            p + ": " + std::to_string(fits.size()) + " printers fit " + cli::quoted(name) + ":\n";
        for (int i : fits) err += "  " + term::printer_name_text(builtin_printer_table(), i, charset) + "\n";
        return cli::Answer{1, "", err, p};
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const cli::ProgramText program_text{PROGRAM, cli::PROGRAM_USAGE};
    const cli::Doors doors = cli::take_doors(argc, argv, program_text, true);
    if (doors.refusal) return cli::deliver(*doors.refusal);
    // --no-mouse is the one option for the work; the rest is the command line every program shares.
    bool mouse = true;
    std::vector<const char*> others;
    for (const char* a : doors.rest) {
        if (std::string_view(a) == "--no-mouse") {
            mouse = false;
        } else {
            others.push_back(a);
        }
    }
    if (const auto answer =
            cli::answer_arguments(static_cast<int>(others.size()), others.data(), program_text)) {
        return cli::deliver(*answer);
    }
    std::setlocale(LC_ALL, "");
    const PrinterTable& table = builtin_printer_table();
    const term::TextCharset charset =
        doors.ascii || !term::locale_is_utf8() ? term::TextCharset::ascii : term::TextCharset::utf8;
    if (doors.list) {
        std::string out;
        for (int i = 0; i < table.entry_count(); ++i)
            out += term::printer_name_text(table, i, charset) + "\n";
        return cli::deliver({0, out, "", PROGRAM});
    }
    Opening opening;
    if (doors.name) {
        opening = {printers_fitting(table, *doors.name), *doors.name};
        if (const auto refusal = refuse_name(*doors.name, opening.printers, doors.show, charset)) {
            return cli::deliver(*refusal);
        }
        if (doors.show) {
            return cli::deliver(
                {0, term::printer_screen_text(table, opening.printers.front(), charset), "", PROGRAM});
        }
    }
    const char* term = std::getenv("TERM");
    if (const auto why = term::why_not_interactive(STDIN_FILENO, STDOUT_FILENO, term)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, why->c_str());
        return 2;
    }
    std::set_terminate([] {
        term::emergency_restore();
        std::abort();
    });
    try {
        term::Session session(STDIN_FILENO, STDOUT_FILENO, term, mouse);
        term::SystemClock clock;
        Program program(session.display(), session.keys(), clock, table);
        const int status = run_program(program, opening);
        session.restore();
        return status;
    } catch (const term::TerminalGone&) {
        return term::EXIT_TERMINAL_GONE;
    }
}
