/*
 * Turns the exception that ended a window session into an exit status and, where the user needs
 * telling, a line on standard error. status_after_session_ended sorts the exceptions by type and
 * has no_display_message word the one about displays.
 */
#include "window/messages.h"

#include <csignal>
#include <cstdio>

#include "cli/quoted.h"

namespace scrivo::window {

std::string no_display_message(std::string_view program, const NoDisplay& e) {
    std::string why;
    // Tested before the empty name, so a failed video driver is reported as such whatever its
    // name.
    if (e.variable == "SDL_VIDEODRIVER") {
        why = "cannot open a display with the video driver " + cli::quoted(e.display) + " (SDL_VIDEODRIVER)";
    } else if (e.display.empty()) {
        why = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    } else {
        why = "cannot open the display " + cli::quoted(e.display) + " (" + e.variable + ")";
    }
    return std::string(program) + ": " + why +
           "; run it on a desktop, or use scrivo-printers in a terminal\n";
}

int status_after_session_ended(std::string_view program) {
    // A string_view need not end in a null character, which %s relies on.
    const std::string name(program);
    try {
        // Rethrows the exception being handled, so that the clauses below can sort it; with none
        // being handled, this would terminate the program.
        throw;
    } catch (const WindowClosed&) {
        return 0;
    } catch (const Interrupted& e) {
        // The window is closed by now.
        std::signal(e.signal, SIG_DFL);
        std::raise(e.signal);
        // Reached only if the raised signal did not end the program: SIGINT (2) gives 130.
        return 128 + e.signal;
    } catch (const WindowLost& e) {
        std::fprintf(stderr, "%s: the window is gone: another program destroyed it (%s)\n", name.c_str(),
                     e.what());
        return 1;
    } catch (const NoDisplay& e) {
        std::fputs(no_display_message(program, e).c_str(), stderr);
        return 1;
    } catch (const NoWindow& e) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(), e.what());
        return 1;
    }
}

}  // namespace scrivo::window
