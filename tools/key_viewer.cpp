// scrivo-keys: shows, for every key press, the bytes the terminal sent, the
// PC key press they became, the KeyCode and KeyClass the program reads and
// the shift state. For checking a terminal by hand.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "terminal/key_decoder.h"
#include "terminal/session.h"
#include "terminal/terminal_keys.h"
#include "terminal/tty.h"

namespace {

using namespace scrivo;
using namespace scrivo::term;

constexpr KeyPress CTRL_C{0x03, 0x2E};

struct NamedCode {
    KeyCode code;
    const char* name;
};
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

std::string hex_bytes(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x ", c);
        out += b;
    }
    return out;
}

std::string describe(Key key) {
    char text[48];
    if (key.key_class == KeyClass::ordinary) {
        for (const NamedCode& n : named_codes) {
            if (n.code == key.code) {
                std::snprintf(text, sizeof text, "%s 0x%02X", n.name, key.code);
                return text;
            }
        }
        if (is_printable(key.code)) {
            std::snprintf(text, sizeof text, "'%c' 0x%02X", key.code, key.code);
            return text;
        }
    }
    std::snprintf(text, sizeof text, "0x%02X", key.code);
    return text;
}

class Viewer {
public:
    explicit Viewer(Tty& tty) : tty_(tty) {}

    void line(const std::string& text) { tty_.write(text + "\r\n"); }

    // One line per key press; the bytes go with the first key press they gave.
    void report(KeyDecoder& decoder, DecodeResult result) {
        if (result == DecodeResult::need_more) return;
        if (!decoder.has_key() && !bytes_.empty()) {
            const std::string hex = hex_bytes(bytes_);
            if (hex.size() > BYTES_WIDTH) line("    " + hex);
            line("    " + pad(hex.size() > BYTES_WIDTH ? "" : hex, BYTES_WIDTH) +
                 (result == DecodeResult::unknown ? "not understood, dropped" : "no key press (a reply or report)"));
        }
        bool first = true;
        while (decoder.has_key()) {
            const DecodedKey k = decoder.take();
            show(first ? bytes_ : std::string(), k);
            first = false;
            quit_ = k.press == CTRL_C && last_ == CTRL_C;
            last_ = k.press;
        }
        bytes_.clear();
    }

    void add_byte(char c) { bytes_.push_back(c); }
    bool quit() const { return quit_; }

private:
    static std::string pad(std::string s, std::size_t width) {
        if (s.size() < width) s.append(width - s.size(), ' ');
        return s;
    }

    // One line of at most 80 columns; bytes too many for their column go on
    // a line of their own above.
    void show(const std::string& bytes, const DecodedKey& k) {
        const Key key = translate_key(k.press, k.shift);
        char pair[16];
        std::snprintf(pair, sizeof pair, "(%02X,%02X)", k.press.character, k.press.scan);
        const bool dropped = k.press.character == 0x00 && key.code == KEY_NONE;
        char number[16];
        std::snprintf(number, sizeof number, "#%-3d", ++count_);
        std::string hex = hex_bytes(bytes);
        if (hex.size() > BYTES_WIDTH) {
            line(number + hex);
            hex.clear();
            number[0] = '\0';
        }
        line(pad(number, 4) + pad(hex, BYTES_WIDTH) + pad(pair, 9) +
             pad(dropped ? "dropped (KEY_NONE)" : describe(key), 21) +
             pad(dropped ? "" : key.key_class == KeyClass::ordinary ? "ordinary" : "special", 9) +
             "shift:" + (k.shift.shift ? "down" : "up") + " num:" + (k.shift.num_lock ? "on" : "off"));
    }

    static constexpr std::size_t BYTES_WIDTH = 21;

    Tty& tty_;
    std::string bytes_;
    KeyPress last_{0xFF, 0xFF};
    bool quit_ = false;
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

int run(const char* term) {
    Tty tty(STDIN_FILENO, STDOUT_FILENO);
    KeyDecoder decoder(DecoderOptions{family_from_term(term), tty.erase_character(), false});
    TerminalKeys keys(tty.input_fd(), tty.event_fd(), decoder, [](char) {});
    start_keyboard_protocol(tty, keys, decoder);
    Viewer viewer(tty);

    char info[256];
    std::snprintf(info, sizeof info, "TERM=%s (%s), erase 0x%02X, kitty keyboard protocol %s", term,
                  family_name(decoder.options().family), tty.erase_character(),
                  decoder.options().kitty ? "on" : "off");
    tty.write("\x1b[H\x1b[2J");
    viewer.line("SCRIVO Printers key viewer: press keys to see how the program reads them.");
    viewer.line("Press Ctrl-C twice in a row to quit.");
    viewer.line(info);
    viewer.line("");
    viewer.line("    bytes                PC pair  KeyCode              class    shift state");
    // Keys typed while the terminal answered the start-up query.
    viewer.report(decoder, DecodeResult::complete);

    while (!viewer.quit()) {
        pollfd p{tty.input_fd(), POLLIN, 0};
        const int ready = poll(&p, 1, decoder.pending() ? ESC_WAIT_MS : -1);
        if (ready == 0) {
            viewer.report(decoder, decoder.timeout());
            continue;
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buffer[256];
        const ssize_t n = read(tty.input_fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return EXIT_TERMINAL_GONE;
        for (ssize_t i = 0; i < n && !viewer.quit(); ++i) {
            viewer.add_byte(buffer[i]);
            viewer.report(decoder, decoder.push(static_cast<std::uint8_t>(buffer[i])));
        }
    }
    tty.restore();
    return 0;
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    const char* term = std::getenv("TERM");
    if (const auto why = why_not_interactive(STDIN_FILENO, STDOUT_FILENO, term)) {
        std::fprintf(stderr, "scrivo-keys: %s\n", why->c_str());
        return 2;
    }
    try {
        return run(term);
    } catch (const TerminalGone&) {
        return EXIT_TERMINAL_GONE;
    }
}
