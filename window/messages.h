#pragma once
#include <string>
#include <string_view>

#include "window/window_session.h"

namespace scrivo::window {

// What the window programs say when no display can be opened, with what to
// do instead; one line, names quoted.
std::string no_display_message(std::string_view program, const NoDisplay& e);

// How a window program ends when its session ends by an exception; called
// in a catch block. The window closed: 0. SIGINT or SIGTERM: the program ends
// by the signal, as the terminal program does. The window lost, no display,
// no window: one line on standard error, and 1. Any other exception goes on.
int status_after_session_ended(std::string_view program);

}  // namespace scrivo::window
