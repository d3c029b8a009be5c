// scrivo-keys-window: the key viewer in a window. For every key press it
// shows the PC key press (character, scan) that the window made of the
// physical key, the KeyCode and KeyClass the program reads, and the Shift and
// Num Lock state that came with it; for every click, double click and wheel
// notch the cell it reached. Ctrl-C or closing the window ends it.
#include <cstdio>
#include <iterator>
#include <string>

#include "cli/command_line.h"
#include "cli/usage_texts.h"
#include "keyboard/keyboard.h"
#include "screen/control_codes.h"
#include "screen/screen_writer.h"
#include "window/messages.h"
#include "window/window_session.h"

namespace {

using namespace scrivo;

constexpr KeyPress CTRL_C{0x03, 0x2E};

void print(ScreenWriter& screen, const std::string& line) {
    for (char c : line) screen.put_char(static_cast<std::uint8_t>(c));
    screen.put_char(CC_NEWLINE);
}

std::string describe(KeyPress press, ShiftState shift) {
    const Key key = translate_key(press, shift);
    char text[96];
    std::snprintf(text, sizeof text, "(0x%02X, 0x%02X)  KeyCode 0x%02X %-8s  Shift %-3s Num Lock %s",
                  press.character, press.scan, key.code,
                  key.key_class == KeyClass::ordinary ? "ordinary" : "special", shift.shift ? "on" : "off",
                  shift.num_lock ? "on" : "off");
    return text;
}

std::string describe(PointerEvent event) {
    // By PointerAction, in its order.
    constexpr const char* ACTIONS[] = {"press", "release", "click", "double click", "wheel up", "wheel down"};
    static_assert(std::size(ACTIONS) == static_cast<std::size_t>(PointerAction::wheel_down) + 1);
    char text[96];
    std::snprintf(text, sizeof text, "%-12s at row %d, column %d", ACTIONS[static_cast<int>(event.action)],
                  event.row, event.column);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* PROGRAM = "scrivo-keys-window";
    if (const auto answer = cli::answer_arguments(argc, argv, {PROGRAM, cli::WINDOW_KEY_VIEWER_USAGE})) {
        return cli::deliver(*answer);
    }
    try {
        window::WindowSession session(vga::Look::colour);
        ScreenWriter screen(session);
        screen.put_char(CC_CLEAR);
        print(screen, "Press keys; Ctrl-C or closing the window ends.");
        print(screen, "");
        for (;;) {
            session.flush();
            session.wait_for_key();
            if (const auto pointer = session.take_pointer()) {
                print(screen, describe(*pointer));
                continue;
            }
            const KeyPress press = session.take();
            if (press == CTRL_C) break;
            print(screen, describe(press, session.shift_state()));
        }
    } catch (...) {
        return window::status_after_session_ended(PROGRAM);
    }
    return 0;
}
