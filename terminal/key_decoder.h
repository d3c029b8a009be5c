#pragma once
// Turns the bytes a terminal sends for key presses into PC key presses, and
// its mouse reports into pointer events, in the order they came.
// Bytes go in one at a time; nothing here reads or waits: a lone Esc is
// settled by the caller calling timeout() when no further byte has come.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/key_source.h"
#include "keyboard/utf8.h"
#include "terminal/pc_keys.h"

namespace scrivo::term {

// Terminals that send the same bytes for different keys, told apart by TERM.
enum class TerminalFamily {
    xterm,          // xterm, VTE, kitty, foot, tmux, GNU screen and the like
    rxvt,           // rxvt-unicode: Shift-F1/F2 send F11/F12's bytes, $ ^ @ suffixes
    linux_console,  // keypad / * - + in application mode as ESC O Q R S l
};
TerminalFamily family_from_term(std::string_view term);

struct DecoderOptions {
    TerminalFamily family = TerminalFamily::xterm;
    // The terminal's erase character (termios VERASE). That byte is
    // Backspace. The other of 0x08 and 0x7F is Ctrl-Backspace when the erase
    // character is 0x08, and otherwise 0x08 is Ctrl-H.
    std::uint8_t erase = 0x7F;
    // The kitty keyboard protocol is on: key events carry the lock keys.
    bool kitty = false;
    // xterm's modifyOtherKeys is on at level 2: Ctrl with a letter comes as
    // a report, so a bare 0x08 is Ctrl-Backspace, never Ctrl-H.
    bool other_keys = false;
    // The program asked for mouse reports (seq::mouse_reports_on): SGR
    // reports become pointer events. Otherwise they are dropped as any
    // report is.
    bool mouse = false;
};

// The Num Lock key, where a terminal sends it instead of toggling Num Lock
// itself (the Linux console with its keypad in application mode). The PC's
// BIOS queues no pair for it; the back end toggles Num Lock when it comes.
inline constexpr KeyPress NUM_LOCK_PRESS{0x00, 0x45};

// The two escape sequence introducers that key sequences start with.
enum class Introducer : std::uint8_t {
    csi,  // ESC [
    ss3,  // ESC O
};
struct SequenceParameters;

// A key press with its shift state, or a pointer event in its place.
struct DecodedKey {
    KeyPress press;
    ShiftState shift;
    // A mouse report: the left button's press or release, or a wheel notch,
    // at a cell counted from 0 (a cell beyond the 256th is given as the
    // 256th, off the screen all the same). Clicks are the caller's to make:
    // the decoder has no clock.
    std::optional<PointerEvent> pointer = std::nullopt;
    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

enum class DecodeResult {
    complete,   // a sequence or key ended here (it may give no key press)
    need_more,  // inside a sequence
    unknown,    // the bytes meant nothing usable and were dropped
};

class KeyDecoder {
public:
    explicit KeyDecoder(DecoderOptions options = {}) : options_(options) {}

    DecodeResult push(std::uint8_t byte);
    // Pushes every byte; the result of the last one.
    DecodeResult push(std::string_view bytes);
    // No byte has come for a while: a lone ESC is the Esc key; a sequence
    // still unfinished is taken as Alt with its second byte and the bytes
    // after that are decoded afresh; a broken UTF-8 character is dropped.
    DecodeResult timeout();
    bool pending() const { return state_ != State::ground; }

    bool has_key() const { return !keys_.empty(); }
    const DecodedKey& front() const { return keys_.front(); }
    DecodedKey take();

    void set_kitty(bool on) { options_.kitty = on; }
    void set_other_keys(bool on) { options_.other_keys = on; }
    void set_mouse(bool on) { options_.mouse = on; }
    const DecoderOptions& options() const { return options_; }

    // Replies to the start-up queries, seen among the keys.
    std::optional<int> keyboard_flags_reply;     // CSI ? flags u
    bool device_attributes_reply = false;        // CSI ? ... c
    std::optional<int> modify_other_keys_reply;  // CSI > 4 ; level m
    // Ctrl-C came as a key report (kitty protocol, modifyOtherKeys) rather
    // than as the terminal's interrupt character: the program must end as
    // it does on SIGINT. No key press is queued for it.
    bool interrupted = false;

    // The Linux console's own Num Lock, where the back end can read it: its
    // keypad then gives the digits or the keys under them as Num Lock says,
    // and the Num Lock key (NUM_LOCK_PRESS) toggles it here too, so that the
    // keys after it in the same read decode with the new state.
    void set_console_num_lock(bool on) { console_num_lock_ = on; }
    std::optional<bool> console_num_lock() const { return console_num_lock_; }

private:
    enum class State { ground, escape, csi, ss3, linux_function, mouse, string, string_escape, utf8 };
    // The modifiers a sequence reported; only a kitty protocol event reports
    // the locks as well.
    struct Modifiers : PcModifiers {
        bool locks_reported = false;
    };
    static Modifiers alt_only() {
        Modifiers m;
        m.alt = true;
        return m;
    }

    DecodeResult ground(std::uint8_t byte);
    DecodeResult after_escape(std::uint8_t byte);
    DecodeResult in_csi(std::uint8_t byte);
    DecodeResult in_ss3(std::uint8_t byte);
    DecodeResult in_utf8(std::uint8_t byte);
    DecodeResult in_string(std::uint8_t byte);
    // The sequence ended in final_byte: its row decides what it means.
    DecodeResult dispatch(Introducer introducer, char final_byte);
    DecodeResult key_report(char final_byte, const SequenceParameters& p);
    DecodeResult mouse_report(char final_byte, const SequenceParameters& p);
    DecodeResult abort_and_reprocess(std::uint8_t byte);
    void start(State state, std::uint8_t byte);
    DecodeResult finish(DecodeResult result);
    // Appends a byte of the pending sequence, up to a bound.
    void keep(std::string& into, std::uint8_t byte);
    bool bare() const;  // a CSI with no parameter, intermediate or private marker byte

    // A key press or release: the modifiers of the parameters and those the
    // form implies (a bit set of the decoder's table), then the key.
    DecodeResult press(TermKey key, Introducer introducer, const SequenceParameters& p, unsigned implied);
    DecodeResult emit_key(TermKey key, Modifiers mods, unsigned implied = 0);
    DecodeResult emit_char(char32_t code_point, Modifiers mods);
    DecodeResult emit_control(std::uint8_t byte, bool alt);
    DecodeResult deliver(KeyPress press, Modifiers mods, unsigned implied = 0);
    Modifiers modifiers_from(int parameter) const;
    Modifiers modifiers(Introducer introducer, const SequenceParameters& p) const;
    bool num_lock_for(const Modifiers& mods, unsigned implied) const;

    DecoderOptions options_;
    std::deque<DecodedKey> keys_;
    State state_ = State::ground;
    bool alt_ = false;           // an ESC came before this key: Alt was held
    std::string sequence_;       // the bytes of the pending sequence, ESC included
    bool overflow_ = false;      // the sequence grew too long to keep
    char private_marker_ = 0;    // CSI < = > ?
    std::string parameters_;     // CSI or SS3 parameter bytes
    std::string intermediates_;  // CSI intermediate bytes
    int mouse_bytes_left_ = 0;
    Utf8Decoder utf8_;
    // Kitty protocol: whether the terminal reports Num Lock in its events.
    // Some do not; a keypad digit (typed only with Num Lock on) that comes
    // without the bit shows it, and Num Lock is then taken as on.
    bool lock_keys_reported_ = true;
    std::optional<bool> console_num_lock_;
};

}  // namespace scrivo::term
