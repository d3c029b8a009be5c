// scrivo-keys: shows, for every key press, the bytes the terminal sent, the
// PC key press they became, the KeyCode and KeyClass the program reads and
// the shift state; with --mouse, the pointer events the mouse reports make.
// For checking a terminal by hand.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/quoted.h"
#include "cli/usage_texts.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "terminal/key_decoder.h"
#include "terminal/sequences.h"
#include "terminal/session.h"
#include "terminal/terminal_keys.h"
#include "terminal/tty.h"
#include "tools/hex.h"

namespace {

using namespace scrivo;
using namespace scrivo::term;

struct NamedCode {
    KeyCode code;
    const char* name;
};
// clang-format off
constexpr NamedCode named_codes[] = {
    {KEY_HOME, "KEY_HOME"},         {KEY_TAB, "KEY_TAB"},
    {KEY_ENTER, "KEY_ENTER"},       {KEY_UP, "KEY_UP"},
    {KEY_RIGHT, "KEY_RIGHT"},       {KEY_LEFT, "KEY_LEFT"},
    {KEY_DOWN, "KEY_DOWN"},         {KEY_RUBOUT, "KEY_RUBOUT"},
    {KEY_END, "KEY_END"},           {KEY_HELP, "KEY_HELP"},
    {KEY_CANCEL, "KEY_CANCEL"},     {KEY_SCREEN_DOWN, "KEY_SCREEN_DOWN"},
    {KEY_SCREEN_UP, "KEY_SCREEN_UP"}, {KEY_EXIT, "KEY_EXIT"},
    {KEY_PAGE_UP, "KEY_PAGE_UP"},   {KEY_PAGE_DOWN, "KEY_PAGE_DOWN"},
};
// clang-format on

std::string describe(Key key) {
    const std::string code = hex(key.code, 2);
    if (key.key_class == KeyClass::ordinary) {
        for (const NamedCode& n : named_codes) {
            if (n.code == key.code) return std::string(n.name) + " " + code;
        }
        if (is_printable(key.code)) return "'" + std::string(1, static_cast<char>(key.code)) + "' " + code;
    }
    return code;
}

class Viewer {
public:
    Viewer(Tty& tty, TerminalKeys& keys, KeyDecoder& decoder) : tty_(tty), keys_(keys), decoder_(decoder) {}

    void line(const std::string& text) { tty_.write(text + "\r\n"); }

    void heading() {
        line(pad("", NUMBER_WIDTH) + pad("bytes", BYTES_WIDTH) + pad("PC pair", PAIR_WIDTH) +
             pad("KeyCode", CODE_WIDTH) + pad("class", CLASS_WIDTH) + "shift state");
    }

    // What the keyboard gives for each byte it reads (or each timeout): one
    // line per key press or pointer event, the bytes with the first one they
    // gave.
    void report(std::optional<std::uint8_t> byte, DecodeResult result) {
        if (byte) bytes_.push_back(static_cast<char>(*byte));
        if (result == DecodeResult::need_more) return;
        if (!keys_.has_decoded() && !bytes_.empty()) {
            const std::string hex = hex_bytes(bytes_);
            if (hex.size() > BYTES_WIDTH) line(pad("", NUMBER_WIDTH) + hex);
            line(pad("", NUMBER_WIDTH) + pad(hex.size() > BYTES_WIDTH ? "" : hex, BYTES_WIDTH) +
                 (decoder_.interrupted              ? "Ctrl-C: the interrupt, the way out"
                  : result == DecodeResult::unknown ? "not understood, dropped"
                                                    : "no key press (a reply or report)"));
        }
        bool first = true;
        while (keys_.has_decoded()) {
            const DecodedKey k = keys_.take_decoded();
            if (k.pointer) {
                show_pointer(first ? bytes_ : std::string(), *k.pointer);
            } else {
                show(first ? bytes_ : std::string(), DecodedKey{k.press, keys_.shift_state()});
            }
            first = false;
        }
        bytes_.clear();
    }

private:
    static std::string pad(std::string s, std::size_t width) {
        if (s.size() < width) s.append(width - s.size(), ' ');
        return s;
    }

    // The line's number, and the bytes in their column or, too many for it,
    // on a line of their own above (then the number goes with them).
    std::string number_and_bytes(const std::string& bytes) {
        std::string number = pad("#" + std::to_string(++count_) + " ", NUMBER_WIDTH);
        std::string hex = hex_bytes(bytes);
        if (hex.size() > BYTES_WIDTH) {
            line(number + hex);
            hex.clear();
            number = pad("", NUMBER_WIDTH);
        }
        return number + pad(hex, BYTES_WIDTH);
    }

    // A pointer event at its cell of the program's screen, counted from 0
    // as the program counts them: "click row 3 column 41".
    void show_pointer(const std::string& bytes, PointerEvent event) {
        line(number_and_bytes(bytes) + pointer_action_name(event.action) + " row " +
             std::to_string(event.row) + " column " + std::to_string(event.column));
    }

    // One line of at most 80 columns (up to press 999); bytes too many for
    // their column go on a line of their own above.
    void show(const std::string& bytes, const DecodedKey& k) {
        const Key key = translate_key(k.press, k.shift);
        char pair[16];
        std::snprintf(pair, sizeof pair, "(%02X,%02X)", k.press.character, k.press.scan);
        const bool num_lock_key = k.press == NUM_LOCK_PRESS;
        const bool dropped = !num_lock_key && k.press.character == 0x00 && key.code == KEY_NONE;
        // The number and a blank at least, so that it never runs into the bytes.
        const std::string start = number_and_bytes(bytes);
        const std::string code = num_lock_key ? "Num Lock (toggled)"
                                 : dropped    ? "dropped (KEY_NONE)"
                                              : describe(key);
        const std::string key_class = num_lock_key || dropped               ? ""
                                      : key.key_class == KeyClass::ordinary ? "ordinary"
                                                                            : "special";
        line(start + pad(pair, PAIR_WIDTH) + pad(code, CODE_WIDTH) + pad(key_class, CLASS_WIDTH) +
             "shift:" + (k.shift.shift ? "down" : "up") + " num:" + (k.shift.num_lock ? "on" : "off"));
    }

    static constexpr std::size_t NUMBER_WIDTH = 5;
    static constexpr std::size_t BYTES_WIDTH = 18;  // six bytes
    static constexpr std::size_t PAIR_WIDTH = 9;
    static constexpr std::size_t CODE_WIDTH = 21;
    static constexpr std::size_t CLASS_WIDTH = 9;

    static const char* pointer_action_name(PointerAction action) {
        switch (action) {
        case PointerAction::press: return "press";
        case PointerAction::release: return "release";
        case PointerAction::click: return "click";
        case PointerAction::double_click: return "double click";
        case PointerAction::wheel_up: return "wheel up";
        case PointerAction::wheel_down: return "wheel down";
        }
        return "?";
    }

    Tty& tty_;
    TerminalKeys& keys_;
    KeyDecoder& decoder_;
    std::string bytes_;
    int count_ = 0;
};

const char* family_name(TerminalFamily f) {
    switch (f) {
    case TerminalFamily::xterm: return "xterm-like";
    case TerminalFamily::rxvt: return "rxvt";
    case TerminalFamily::linux_console: return "Linux console";
    }
    return "?";
}

int run(const char* term, bool mouse) {
    const TerminalFamily family = family_from_term(term);
    Tty tty(STDIN_FILENO, STDOUT_FILENO, traits_for(family));
    KeyDecoder decoder(DecoderOptions{family, tty.erase_character(), false});
    // Ctrl-C reported as a key ends the viewer as the interrupt character does.
    TerminalKeys keys(tty.input_fd(), tty.event_fd(), decoder, [](char event) {
        if (event == EVENT_INTERRUPT) raise(SIGINT);
    });
    VirtualConsoleLeds leds(tty.input_fd());
    start_key_input(tty, keys, decoder, leds);
    if (mouse) start_mouse_reports(tty, decoder);
    Viewer viewer(tty, keys, decoder);

    tty.write(seq::clear_screen);
    viewer.line("SCRIVO Printers key viewer: press keys to see how the program reads them.");
    viewer.line("Press Ctrl-C to quit.");
    // Two lines, each well inside 80 columns for any usual TERM; TERM
    // quoted, so that its bytes cannot act on the terminal.
    viewer.line("TERM=" + cli::quoted(term) + " (" + family_name(family) + "), erase character " +
                hex(tty.erase_character(), 2));
    viewer.line(std::string("kitty keyboard protocol ") + (decoder.options().kitty ? "on" : "off") +
                ", modifyOtherKeys " + (decoder.options().other_keys ? "on" : "off") + ", mouse reports " +
                (mouse ? "on" : "off"));
    viewer.line("");
    viewer.heading();
    // Keys typed while the terminal answered the start-up query.
    viewer.report(std::nullopt, DecodeResult::complete);

    // The viewer takes every key as the keyboard reads it, so the wait never
    // ends with a key: Ctrl-C (a signal) or the terminal going away ends it.
    keys.set_byte_observer(
        [&](std::optional<std::uint8_t> byte, DecodeResult result) { viewer.report(byte, result); });
    for (;;) keys.wait_for_key();
}

}  // namespace

int main(int argc, char** argv) {
    // --mouse is the viewer's one option; the rest is the command line every program shares.
    bool mouse = false;
    std::vector<const char*> others;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--mouse") {
            mouse = true;
        } else {
            others.push_back(argv[i]);
        }
    }
    if (const auto answer = scrivo::cli::answer_arguments(static_cast<int>(others.size()), others.data(),
                                                          {"scrivo-keys", scrivo::cli::KEY_VIEWER_USAGE})) {
        return scrivo::cli::deliver(*answer);
    }
    std::setlocale(LC_ALL, "");
    const char* term = std::getenv("TERM");
    if (const auto why = why_not_interactive(STDIN_FILENO, STDOUT_FILENO, term)) {
        std::fprintf(stderr, "scrivo-keys: %s\n", why->c_str());
        return 2;
    }
    try {
        return run(term, mouse);
    } catch (const TerminalGone&) {
        return EXIT_TERMINAL_GONE;
    }
}
