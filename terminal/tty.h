#pragma once
// The terminal the program runs on: its modes from start to every way out,
// its size, and the signals that concern it.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/terminal_display.h"
#include "terminal/terminal_keys.h"

namespace scrivo::term {

// Why the program cannot run on these file descriptors (not terminals, or a
// TERM that is unset or "dumb"); nothing when it can.
std::optional<std::string> why_not_interactive(int input_fd, int output_fd, const char* term);

// Whether the locale's character set (after setlocale) is UTF-8.
bool locale_is_utf8();

// The terminal went away: end of input or an I/O error on it.
struct TerminalGone : std::runtime_error {
    TerminalGone() : std::runtime_error("the terminal went away") {}
};

// Exit status after the terminal went away without a signal: what a shell
// shows for a hang-up (128 + SIGHUP).
inline constexpr int EXIT_TERMINAL_GONE = 129;

// Bytes the signal handlers leave on the event pipe.
inline constexpr char EVENT_RESIZED = 'W';    // SIGWINCH
inline constexpr char EVENT_CONTINUED = 'C';  // back from a stop; modes set again

// What the program needs to know of the terminal for its modes, told by the
// terminal's family (see traits_for in session.h).
struct TerminalTraits {
    // xterm-like: modifyOtherKeys is turned on (see seq::modify_other_keys_on).
    bool modify_other_keys = false;
    // The Linux console has no alternate screen: every way out clears the
    // screen instead of leaving it (see seq::restore_sequence).
    bool alternate_screen = true;
};

// From construction to restore() (or the destructor, or a signal that ends
// the program) the terminal is in raw mode (no echo, no line editing; of the
// signal keys only Ctrl-C, the interrupt: Ctrl-Z and Ctrl-\ arrive as
// bytes), on the alternate screen, with the cursor shown, auto-wrap off,
// cursor keys and keypad in application mode and Alt sending ESC (and, for
// xterm-like terminals, modifyOtherKeys on); then, as start-up decides, the
// keyboard flags pushed and the mouse reports on. Every way out restores it
// in the reverse order (see seq::restore_sequence), and the termios settings
// exactly as they were; a terminal without an alternate screen is left
// cleared, as Exit leaves it.
//
// Signals: SIGINT, SIGTERM, SIGHUP and SIGQUIT restore and end the program by
// the signal's default action (so the status is 128 + signal); so do
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. SIGTSTP restores and stops;
// SIGCONT sets the modes again and leaves EVENT_CONTINUED on the event pipe,
// SIGWINCH leaves EVENT_RESIZED. Only one Tty exists at a time.
class Tty {
public:
    Tty(int input_fd, int output_fd, TerminalTraits traits = {});
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    void restore();

    // Writes all the bytes; a terminal that has gone away loses them.
    void write(std::string_view bytes);
    // Sends the kitty keyboard protocol push; every way out pops it again.
    void push_keyboard_flags();
    // Turns the mouse reports on (seq::mouse_reports_on); every way out turns
    // them off again, before anything else.
    void report_mouse();

    TerminalSize size() const;
    std::uint8_t erase_character() const { return erase_; }

    int input_fd() const { return input_fd_; }
    int event_fd() const { return event_read_fd_; }

private:
    int input_fd_;
    int output_fd_;
    int event_read_fd_ = -1;
    std::uint8_t erase_ = 0x7F;
    bool restored_ = false;
};

// The keyboard lock state of the Linux console the program runs on, through
// the console's own calls (KDGKBLED, KDSKBLED); elsewhere it cannot be read.
class VirtualConsoleLeds final : public ConsoleLeds {
public:
    explicit VirtualConsoleLeds(int fd) : fd_(fd) {}
    std::optional<bool> num_lock() const override;
    void set_num_lock(bool on) override;

private:
    int fd_;
};

// The restore that signal handlers and std::terminate use: only
// async-signal-safe calls. Does nothing when no Tty is active.
void emergency_restore();

// A ByteSink writing to the terminal.
class TtySink final : public ByteSink {
public:
    explicit TtySink(Tty& tty) : tty_(tty) {}
    void write(std::string_view bytes) override { tty_.write(bytes); }

private:
    Tty& tty_;
};

}  // namespace scrivo::term
