#pragma once
#include <string>
#include <string_view>

#include "window/window_session.h"

namespace scrivo::window {

// What the window programs say when no display can be opened, with what to
// do instead; one line, names quoted.
std::string no_display_message(std::string_view program, const NoDisplay& e);

}  // namespace scrivo::window
