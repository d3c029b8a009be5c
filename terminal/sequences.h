#pragma once
// The control sequences the back end sends to the terminal.
#include <string>
#include <string_view>

namespace scrivo::term::seq {

inline constexpr std::string_view alternate_screen_on = "\x1b[?1049h";
inline constexpr std::string_view alternate_screen_off = "\x1b[?1049l";
inline constexpr std::string_view cursor_shown = "\x1b[?25h";
// Cursor keys (DECCKM) and keypad (DECKPAM) in application mode, so that the
// grey minus and plus keys send ESC O m / ESC O k instead of "-" and "+".
inline constexpr std::string_view keypad_application = "\x1b[?1h\x1b=";
inline constexpr std::string_view keypad_normal = "\x1b[?1l\x1b>";
inline constexpr std::string_view sgr_reset = "\x1b[0m";
inline constexpr std::string_view ascii_charset = "\x1b(B";
inline constexpr std::string_view dec_graphics_charset = "\x1b(0";
// Synchronized output: the terminal shows the frame only once it is complete.
// Terminals without the mode ignore both.
inline constexpr std::string_view sync_begin = "\x1b[?2026h";
inline constexpr std::string_view sync_end = "\x1b[?2026l";
inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
inline constexpr std::string_view bell = "\a";

// Kitty keyboard protocol: ask for the current flags, then for the primary
// device attributes, which every terminal answers; a flags reply before the
// attributes reply means the protocol is there.
inline constexpr std::string_view keyboard_flags_query = "\x1b[?u\x1b[c";
// Push flags 1 (disambiguate) + 8 (every key as an escape code) + 16 (the
// text as code points); pop them again.
inline constexpr std::string_view keyboard_flags_push = "\x1b[>25u";
inline constexpr std::string_view keyboard_flags_pop = "\x1b[<u";

// Entering the program's terminal modes, after raw mode is set.
inline std::string setup_sequence() {
    return std::string(alternate_screen_on) + std::string(cursor_shown) + std::string(keypad_application);
}

// Leaving them, in the reverse order of setting them up: keyboard flags,
// keypad and cursor modes, text attributes and character set, cursor shown,
// alternate screen. It first ends any synchronized frame left open.
inline std::string restore_sequence(bool keyboard_flags_pushed) {
    std::string out(sync_end);
    if (keyboard_flags_pushed) out += keyboard_flags_pop;
    out += keypad_normal;
    out += sgr_reset;
    out += ascii_charset;
    out += cursor_shown;
    out += alternate_screen_off;
    return out;
}

// Coming back after a stop: the modes again, and the keyboard flags popped
// then pushed, so that the terminal's stack neither grows nor loses our entry.
inline std::string resume_sequence(bool keyboard_flags_pushed) {
    std::string out = setup_sequence();
    if (keyboard_flags_pushed) {
        out += keyboard_flags_pop;
        out += keyboard_flags_push;
    }
    return out;
}

}  // namespace scrivo::term::seq
