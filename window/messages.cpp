#include "window/messages.h"

#include "cli/quoted.h"

namespace scrivo::window {

std::string no_display_message(std::string_view program, const NoDisplay& e) {
    std::string why;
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

}  // namespace scrivo::window
