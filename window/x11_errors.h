#pragma once
// Errors from the X server, where the window is an X11 one. Xlib's own
// handler prints a dump and ends the program; a window that another program
// destroyed (xdotool windowclose, a crashed window manager) shows up here.
#include <optional>
#include <string>

namespace scrivo::window {

// From now on X errors are noted instead of ending the program; called
// before SDL opens the display, whose own handler passes them on here. Does
// nothing where the program is built without X11.
void note_x11_errors();
// The first X error noted, by name ("BadWindow"), if any.
std::optional<std::string> x11_error();

}  // namespace scrivo::window
