// scrivo-printers-window: the program in a window of its own, with the PC's
// screen and keyboard. Closing the window ends it as the Exit key does.
#include <cstdio>
#include <cstdlib>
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
#include "window/messages.h"
#include "window/window_session.h"

namespace {

using namespace scrivo;

constexpr const char* PROGRAM = "scrivo-printers-window";
constexpr const char* TITLE = "SCRIVO Printers";

// The window's title names the printer shown ("Epson FX-80 - SCRIVO
// Printers"), and is the program's name elsewhere.
class TitleFollower final : public ScreenWatcher {
public:
    TitleFollower(window::WindowSession& session, const PrinterTable& table)
        : session_(session), table_(table) {}
    void showing(Showing screen, int printer) override {
        if (screen != Showing::printer) {
            session_.set_title(TITLE);
            return;
        }
        session_.set_title(printer_name(table_, printer) + " - " + TITLE);
    }

private:
    window::WindowSession& session_;
    const PrinterTable& table_;
};

}  // namespace

int main(int argc, char** argv) {
    const cli::ProgramText program_text{PROGRAM, cli::WINDOW_PROGRAM_USAGE};
    // NAME and --mono are the arguments for the work; the rest is the command line every program shares.
    const cli::Doors doors = cli::take_doors(argc, argv, program_text, false);
    if (doors.refusal) return cli::deliver(*doors.refusal);
    vga::Look look = vga::Look::colour;
    std::vector<const char*> others;
    for (const char* a : doors.rest) {
        if (std::string_view(a) == "--mono") {
            look = vga::Look::mono;
        } else {
            others.push_back(a);
        }
    }
    if (const auto answer =
            cli::answer_arguments(static_cast<int>(others.size()), others.data(), program_text)) {
        return cli::deliver(*answer);
    }
    const PrinterTable& table = builtin_printer_table();
    Opening opening;
    if (doors.name) {
        opening = {printers_fitting(table, *doors.name), *doors.name};
        if (opening.printers.empty()) {
            std::fputs(cli::no_printer_fits(PROGRAM, *doors.name).c_str(), stderr);
            return 1;
        }
    }
    try {
        // Measurements and tests may hold the blink still; users have no reason to.
        const char* still = std::getenv("SCRIVO_WINDOW_NO_BLINK");
        window::WindowSession session(look, !(still && *still == '1'));
        TitleFollower title(session, table);
        Program program(session, session, session, table);
        program.watcher = &title;
        return run_program(program, opening);
    } catch (...) {
        return window::status_after_session_ended(PROGRAM);
    }
}
