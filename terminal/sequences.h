#pragma once
// The control sequences the back end sends to the terminal, each under its
// standard name, with why it is the one chosen. Every terminal the program
// meets (xterm and its kin, VTE, kitty, rxvt-unicode, tmux, GNU screen, the
// Linux console) knows all that the screen painting uses.
#include <string>
#include <string_view>

namespace scrivo::term::seq {

// ---- Painting the screen ----------------------------------------------------

// CUP, cursor position (1-based): works from anywhere, whatever the terminal
// thinks of the cursor; the column is left out for column 1.
inline void cup(std::string& out, int row, int column) {
    out += "\x1b[";
    out += std::to_string(row);
    if (column > 1) {
        out += ';';
        out += std::to_string(column);
    }
    out += 'H';
}
inline std::string cup(int row, int column) {
    std::string out;
    cup(out, row, column);
    return out;
}

// CUP with both parameters, column 1 included: where the scroll puts the
// cursor on the bottom margin.
inline std::string cup_both(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// CUF, cursor forward: the short move along a row; never wraps.
inline std::string cuf(int n) {
    if (n == 0) return {};
    if (n == 1) return "\x1b[C";
    return "\x1b[" + std::to_string(n) + "C";
}

// CR and LF, the one-byte moves: to column 1 of the row, and one row down
// (never used on the bottom row, where it would scroll).
inline constexpr std::string_view cr = "\r";
inline constexpr std::string_view lf = "\n";

// EL, erase in line, to its end: one sequence for a blank tail, in the
// default colours; the cursor stays.
inline constexpr std::string_view el = "\x1b[K";
// ECH, erase characters: a run of blanks inside a row without writing them;
// the cursor stays.
inline std::string ech(int n) { return "\x1b[" + std::to_string(n) + "X"; }
// ED, erase in display, all of it: for a screen that turns mostly blank; the
// cursor stays.
inline constexpr std::string_view ed_all = "\x1b[2J";
// CUP home and ED: a clean slate before a full repaint.
inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";

// DECSTBM, set the scrolling region (1-based top and bottom rows): lets IND
// scroll only the rows that moved. Setting it homes the cursor.
inline std::string decstbm(int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}
// DECSTBM with no parameters: the whole screen scrolls again.
inline constexpr std::string_view decstbm_reset = "\x1b[r";
// IND, index: down one row, and at the bottom margin the region scrolls up.
// Unlike LF it never becomes CR LF, whatever the terminal's modes.
// clang-format off
inline constexpr std::string_view ind = "\x1b" "D";
// clang-format on

// SGR, select graphic rendition: the attributes as parameters. SGR 0 resets
// to the terminal's own colours, which the program keeps.
inline constexpr std::string_view sgr_reset = "\x1b[0m";
// SGR with no parameter: the same reset, one byte shorter.
inline constexpr std::string_view sgr_reset_short = "\x1b[m";
inline constexpr std::string_view sgr_start = "\x1b[";  // then parameters joined by ';', then 'm'
inline constexpr char sgr_end = 'm';
inline constexpr std::string_view sgr_bold = "1";
inline constexpr std::string_view sgr_underline = "4";
inline constexpr std::string_view sgr_blink = "5";
inline constexpr std::string_view sgr_reverse = "7";

// SCS, designate G0: ASCII, or the DEC special graphics for line drawing on
// terminals that are not UTF-8.
inline constexpr std::string_view ascii_charset = "\x1b(B";
inline constexpr std::string_view dec_graphics_charset = "\x1b(0";

// BEL: the terminal's own bell, audible or visible as the user set it.
inline constexpr std::string_view bell = "\a";

// Synchronized output (mode 2026), begin and end: the terminal shows the
// frame only once it is complete. Terminals without the mode ignore both.
inline constexpr std::string_view sync_begin = "\x1b[?2026h";
inline constexpr std::string_view sync_end = "\x1b[?2026l";

// ---- The program's modes ------------------------------------------------------

// The alternate screen, saving the cursor (mode 1049): the shell's screen
// comes back untouched at the end.
inline constexpr std::string_view alternate_screen_on = "\x1b[?1049h";
inline constexpr std::string_view alternate_screen_off = "\x1b[?1049l";
// DECTCEM, cursor shown: the screens place it on the default answer.
inline constexpr std::string_view cursor_shown = "\x1b[?25h";
// DECAWM reset, no auto-wrap: on a 24-row terminal the status line is the
// last row, and its last cell must not wrap and scroll the screen. DECAWM
// set gives the terminal back its default.
inline constexpr std::string_view autowrap_off = "\x1b[?7l";
inline constexpr std::string_view autowrap_on = "\x1b[?7h";
// DECCKM and DECKPAM, cursor keys and keypad in application mode, so that
// the grey minus and plus keys send ESC O m / ESC O k instead of "-" and
// "+"; DECCKM reset and DECKPNM at the end.
inline constexpr std::string_view keypad_application = "\x1b[?1h\x1b=";
inline constexpr std::string_view keypad_normal = "\x1b[?1l\x1b>";
// xterm's metaSendsEscape (mode 1036), saved (XTSAVE) then set: Alt with a
// key arrives ESC-prefixed instead of as an 8-bit character (Alt-= as ½),
// where xterm's own default is the 8-bit form. XTRESTORE gives the user's
// setting back. Terminals that do not know the mode ignore all three.
inline constexpr std::string_view meta_sends_escape_on = "\x1b[?1036s\x1b[?1036h";
inline constexpr std::string_view meta_sends_escape_restore = "\x1b[?1036r";
// XTMODKEYS, modifyOtherKeys level 2: Ctrl-Enter and Ctrl-Backspace, which
// otherwise arrive as Enter and Ctrl-H, come as CSI 27 ; 5 ; code ~. Level 1
// would leave Backspace alone. Sent only to xterm-like terminals: the Linux
// console of older kernels prints the parameters of a CSI > sequence.
// XTMODKEYS with no value resets the resource to its default.
inline constexpr std::string_view modify_other_keys_on = "\x1b[>4;2m";
inline constexpr std::string_view modify_other_keys_reset = "\x1b[>4m";

// Kitty keyboard protocol: ask for the current flags, then for the primary
// device attributes (DA1), which every terminal answers; a flags reply before
// the attributes reply means the protocol is there.
inline constexpr std::string_view keyboard_flags_query = "\x1b[?u";
inline constexpr std::string_view device_attributes_query = "\x1b[c";
// XTQMODKEYS for modifyOtherKeys: the reply CSI > 4 ; level m tells whether
// the terminal really reports Ctrl with a letter (then a bare BS can only be
// Ctrl-Backspace). Sent with modifyOtherKeys only: the Linux console takes a
// CSI ? n m for the mouse pointer's colours.
inline constexpr std::string_view modify_other_keys_query = "\x1b[?4m";

// The start-up queries; the device attributes reply ends them.
inline std::string startup_queries(bool modify_other_keys) {
    std::string out(keyboard_flags_query);
    if (modify_other_keys) out += modify_other_keys_query;
    out += device_attributes_query;
    return out;
}
// Push flags 1 (disambiguate) + 8 (every key as an escape code) + 16 (the
// text as code points); pop them again.
inline constexpr std::string_view keyboard_flags_push = "\x1b[>25u";
inline constexpr std::string_view keyboard_flags_pop = "\x1b[<u";

// Mouse reports, modes 1006 and 1000: each button press and release and each
// wheel notch is reported, never a mere move (no 1002 or 1003, which would
// flood the input while the mouse only crosses the screen), as
// CSI < button ; column ; row M, or m for a release. The SGR form (1006) is
// decimal, so that columns beyond 223 report, where the X10 form runs out of
// bytes, and a release names its button. The form is chosen before the
// reports start, and the reports stop before the form is reset. Turning them
// on takes over the terminal's own selection by a plain drag; most terminals
// still select with Shift held.
inline constexpr std::string_view mouse_reports_on = "\x1b[?1006h\x1b[?1000h";
inline constexpr std::string_view mouse_reports_off = "\x1b[?1000l\x1b[?1006l";

// Entering the program's terminal modes, after raw mode is set. The keyboard
// flags and then the mouse reports come later, each once start-up knows it
// wants them.
inline std::string setup_sequence(bool modify_other_keys = false) {
    std::string out(alternate_screen_on);
    out += cursor_shown;
    out += autowrap_off;
    out += keypad_application;
    out += meta_sends_escape_on;
    if (modify_other_keys) out += modify_other_keys_on;
    return out;
}

// Leaving them, in the reverse order of setting them up: mouse reports,
// keyboard flags, modifyOtherKeys, metaSendsEscape, keypad and cursor modes,
// text attributes and character set, auto-wrap, cursor shown, alternate
// screen. It first ends any synchronized frame left open. The mouse reports
// stop before anything else: a report that comes after the program has gone
// lands in the shell as typed text.
//
// A terminal without an alternate screen (the Linux console ignores mode
// 1049) would keep the program's last screen above the shell's prompt: there
// the screen is cleared, in the default colours, just before the alternate
// screen is left, so that every way out leaves it as Exit does. Where there is
// an alternate screen, leaving it brings the shell's screen back by itself.
inline std::string restore_sequence(bool keyboard_flags_pushed, bool modify_other_keys = false,
                                    bool alternate_screen = true, bool mouse_reports = false) {
    std::string out(sync_end);
    if (mouse_reports) out += mouse_reports_off;
    if (keyboard_flags_pushed) out += keyboard_flags_pop;
    if (modify_other_keys) out += modify_other_keys_reset;
    out += meta_sends_escape_restore;
    out += keypad_normal;
    out += sgr_reset;
    out += ascii_charset;
    out += autowrap_on;
    out += cursor_shown;
    if (!alternate_screen) out += clear_screen;
    out += alternate_screen_off;
    return out;
}

// Coming back after a stop: the modes again, the keyboard flags popped then
// pushed, so that the terminal's stack neither grows nor loses our entry, and
// the mouse reports last, as at start.
inline std::string resume_sequence(bool keyboard_flags_pushed, bool modify_other_keys = false,
                                   bool mouse_reports = false) {
    std::string out = setup_sequence(modify_other_keys);
    if (keyboard_flags_pushed) {
        out += keyboard_flags_pop;
        out += keyboard_flags_push;
    }
    if (mouse_reports) out += mouse_reports_on;
    return out;
}

}  // namespace scrivo::term::seq
