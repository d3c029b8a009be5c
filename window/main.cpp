// scrivo-printers-window: the program in a window of its own, with the PC's
// screen and keyboard. Closing the window ends it as the Exit key does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/lifecycle.h"
#include "app/program.h"
#include "cli/command_line.h"
#include "cli/usage_texts.h"
#include "window/messages.h"
#include "window/window_session.h"

int main(int argc, char** argv) {
    using namespace scrivo;
    constexpr const char* PROGRAM = "scrivo-printers-window";
    // --mono is the one argument for the work; the rest is the command line every program shares.
    vga::Look look = vga::Look::colour;
    std::vector<const char*> others = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--mono") {
            look = vga::Look::mono;
        } else {
            others.push_back(argv[i]);
        }
    }
    if (const auto answer = cli::answer_arguments(static_cast<int>(others.size()), others.data(),
                                                  {PROGRAM, cli::WINDOW_PROGRAM_USAGE})) {
        return cli::deliver(*answer);
    }
    try {
        // Measurements and tests may hold the blink still; users have no reason to.
        const char* still = std::getenv("SCRIVO_WINDOW_NO_BLINK");
        window::WindowSession session(look, !(still && *still == '1'));
        Program program(session, session, session, builtin_printer_table());
        return run_program(program);
    } catch (const window::WindowClosed&) {
        return 0;
    } catch (const window::Interrupted& e) {
        // The window is closed; the program ends by the signal, as the terminal program does.
        std::signal(e.signal, SIG_DFL);
        std::raise(e.signal);
        return 128 + e.signal;
    } catch (const window::WindowLost& e) {
        std::fprintf(stderr, "%s: the window is gone: another program destroyed it (%s)\n", PROGRAM,
                     e.what());
        return 1;
    } catch (const window::NoDisplay& e) {
        std::fputs(window::no_display_message(PROGRAM, e).c_str(), stderr);
        return 1;
    } catch (const window::NoWindow& e) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", PROGRAM, e.what());
        return 1;
    }
}
