#pragma once
#include <functional>
#include <optional>

#include "keyboard/key_source.h"
#include "terminal/key_decoder.h"

namespace scrivo::term {

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key. Bytes of one sequence arrive together, so this only delays
// the Esc key itself.
inline constexpr int ESC_WAIT_MS = 40;

// The keyboard lock state of the Linux console, where the program can reach
// it (its terminal is a virtual console). Tests put a stand-in here.
class ConsoleLeds {
public:
    virtual ~ConsoleLeds() = default;
    // Nothing when the console does not answer.
    virtual std::optional<bool> num_lock() const = 0;
    virtual void set_num_lock(bool on) = 0;
};

// The event on_event gets when Ctrl-C came as a key report rather than as the
// terminal's interrupt: the program must end as it does on SIGINT.
inline constexpr char EVENT_INTERRUPT = 'I';

// The keyboard on a terminal: reads the terminal's bytes, decodes them and
// queues the key presses in the order typed. Waiting blocks in poll() on the
// terminal and on the event pipe of the signal handlers, at no CPU cost.
class TerminalKeys final : public KeySource {
public:
    using EventHandler = std::function<void(char event)>;
    // Sees every byte as the decoder takes it, with the decoder's answer,
    // and every timeout (no byte). For the key viewer.
    using ByteObserver = std::function<void(std::optional<std::uint8_t> byte, DecodeResult result)>;

    TerminalKeys(int input_fd, int event_fd, KeyDecoder& decoder, EventHandler on_event);

    // Reads whatever is there without waiting, then looks at the oldest key press.
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    // The shift state that came with the key press taken last (from its
    // escape sequence, or from the console's LEDs).
    ShiftState shift_state() override { return shift_; }
    void wait_for_key() override;
    // Takes the oldest decoded key as it is, the Num Lock key included (and
    // acted on). For the key viewer; take() is for the program.
    DecodedKey take_decoded();

    // Reads until done() holds or timeout_ms have passed, keeping every key
    // press that comes meanwhile. For the replies to start-up queries.
    void read_until(const std::function<bool()>& done, int timeout_ms);

    // On the Linux console: take() reads Num Lock from the console, and the
    // console's Num Lock key, which the keypad's application mode turns into
    // a sequence, toggles it.
    void set_console_leds(ConsoleLeds* leds) { leds_ = leds; }
    void set_byte_observer(ByteObserver observer) { observer_ = std::move(observer); }

private:
    // Waits up to timeout_ms (-1: without limit) for bytes or events and
    // handles them. False when the time ran out with nothing to handle.
    bool wait_and_read(int timeout_ms);
    void read_input();
    void read_events();
    // Acts on the Num Lock keys at the front of the queue.
    void settle_num_lock_keys();

    int input_fd_;
    int event_fd_;
    KeyDecoder& decoder_;
    EventHandler on_event_;
    ConsoleLeds* leds_ = nullptr;
    ByteObserver observer_;
    ShiftState shift_;
};

}  // namespace scrivo::term
