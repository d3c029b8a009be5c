#pragma once
#include <optional>

#include "terminal/key_decoder.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keys.h"
#include "terminal/tty.h"

namespace scrivo::term {

// How long start-up waits for the terminal to answer its queries.
inline constexpr int QUERY_TIMEOUT_MS = 500;

// Whether the program turns modifyOtherKeys on: for xterm-like terminals
// (see seq::modify_other_keys_on).
bool modify_other_keys_for(TerminalFamily family);
// What the terminal's family tells the Tty: modifyOtherKeys as above, and
// whether there is an alternate screen (not on the Linux console).
TerminalTraits traits_for(TerminalFamily family);

// Asks whether the terminal speaks the kitty keyboard protocol and, if it
// does, pushes the program's flags and tells the decoder; with
// modifyOtherKeys, asks whether the terminal honours it and tells the decoder.
// Keys typed meanwhile stay queued.
void start_keyboard_protocol(Tty& tty, TerminalKeys& keys, KeyDecoder& decoder, bool modify_other_keys);

// Starts reading keys as well as the terminal allows: on the Linux console the
// Num Lock key toggles the real LEDs and the grey keys follow them; then the
// keyboard protocol the decoder's terminal family has.
void start_key_input(Tty& tty, TerminalKeys& keys, KeyDecoder& decoder, VirtualConsoleLeds& leds);

// Turns the mouse reports on, last of the modes, and has the decoder read
// them.
void start_mouse_reports(Tty& tty, KeyDecoder& decoder);

// The whole terminal back end, wired: the terminal in the program's modes,
// the display and the keyboard on it, and the mouse unless `mouse` is false
// (then no mouse mode is sent at all, and the terminal's own selection stays
// as it is). A resize re-reads the size and repaints; coming back from a stop
// repaints in full; Ctrl-C reported as a key ends the program as the
// interrupt character does (SIGINT). Mouse reports are dropped while the
// terminal is too small for the screen.
class Session {
public:
    Session(int input_fd, int output_fd, const char* term, bool mouse);

    TerminalDisplay& display() { return display_; }
    TerminalKeys& keys() { return keys_; }
    Tty& tty() { return tty_; }
    void restore() { tty_.restore(); }

private:
    void on_event(char event);

    Tty tty_;
    VirtualConsoleLeds leds_;
    TtySink sink_;
    KeyDecoder decoder_;
    TerminalDisplay display_;
    TerminalKeys keys_;
};

}  // namespace scrivo::term
