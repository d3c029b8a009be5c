/*
 * Holds the first X error's text until the session polls for it after handling events; later
 * errors are dropped.
 */
#include "window/x11_errors.h"

#ifdef SCRIVO_WINDOW_X11
#include <X11/Xlib.h>
#endif

namespace scrivo::window {

#ifdef SCRIVO_WINDOW_X11

namespace {

char first_error[64];
bool noted = false;

int note(Display* display, XErrorEvent* error) {
    if (!noted) XGetErrorText(display, error->error_code, first_error, sizeof first_error);
    noted = true;
    // Xlib ignores the value; returning at all keeps the program running.
    return 0;
}

}  // namespace

void note_x11_errors() { XSetErrorHandler(note); }

// Reading does not clear the error, so later calls return it again.
std::optional<std::string> x11_error() {
    if (!noted) return std::nullopt;
    return std::string(first_error);
}

#else

void note_x11_errors() {}
std::optional<std::string> x11_error() { return std::nullopt; }

#endif

}  // namespace scrivo::window
