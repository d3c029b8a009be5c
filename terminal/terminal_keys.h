#pragma once
#include <deque>
#include <functional>
#include <optional>

#include "keyboard/key_source.h"
#include "keyboard/pointer.h"
#include "terminal/click_counter.h"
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

// The keyboard and the mouse on a terminal: reads the terminal's bytes,
// decodes them and queues the key presses and pointer events in the order
// they came. A press and release of the left button on one cell make a click,
// or a double click when the press was the second within
// ClickCounter::DOUBLE_CLICK_TIME (timed as its bytes are read); pointer
// events off the 80x25 screen are dropped. Waiting blocks in poll() on the
// terminal and on the event pipe of the signal handlers, at no CPU cost.
class TerminalKeys final : public KeySource {
public:
    using EventHandler = std::function<void(char event)>;
    // Sees every byte as the decoder takes it, with the decoder's answer,
    // and every timeout (no byte). For the key viewer.
    using ByteObserver = std::function<void(std::optional<std::uint8_t> byte, DecodeResult result)>;
    // The time a read happens at; tests put a stand-in here.
    using ReadClock = std::function<ClickCounter::Time()>;

    TerminalKeys(int input_fd, int event_fd, KeyDecoder& decoder, EventHandler on_event);

    // Reads whatever is there without waiting, then looks at the oldest
    // input; nothing while it is a pointer event.
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    std::optional<PointerEvent> take_pointer() override;
    // Reads whatever is there first, so that clicks made before the call are
    // dropped too.
    void drop_pointer_events() override;
    // The shift state that came with the key press taken last (from its
    // escape sequence, or from the console's LEDs).
    ShiftState shift_state() override { return shift_; }
    // Returns once a key press or a pointer event is queued.
    void wait_for_key() override;
    // The oldest queued input as it is, the Num Lock key included (and acted
    // on), and pointer events too. For the key viewer; take() and
    // take_pointer() are for the program.
    bool has_decoded() const { return !queue_.empty(); }
    DecodedKey take_decoded();

    // Reads until done() holds or timeout_ms have passed, keeping every key
    // press that comes meanwhile. For the replies to start-up queries.
    void read_until(const std::function<bool()>& done, int timeout_ms);

    // On the Linux console: take() reads Num Lock from the console, and the
    // console's Num Lock key, which the keypad's application mode turns into
    // a sequence, toggles it.
    void set_console_leds(ConsoleLeds* leds) { leds_ = leds; }
    void set_byte_observer(ByteObserver observer) { observer_ = std::move(observer); }
    // While this says so, every mouse report is dropped: the display shows
    // its too-small notice, and a click would land on a screen nobody sees.
    void set_screen_hidden(std::function<bool()> hidden) { screen_hidden_ = std::move(hidden); }
    void set_read_clock(ReadClock clock) { read_clock_ = std::move(clock); }

private:
    // Waits up to timeout_ms (-1: without limit) for bytes or events and
    // handles them. False when the time ran out with nothing to handle.
    bool wait_and_read(int timeout_ms);
    void read_input();
    void read_events();
    // Moves what the decoder has made into the queue, pointer events made
    // into presses, releases and clicks as of read_at.
    void collect_decoded(ClickCounter::Time read_at);
    void queue_pointer(PointerEvent report, ClickCounter::Time read_at);
    // Acts on the Num Lock keys at the front of the queue.
    void settle_num_lock_keys();

    int input_fd_;
    int event_fd_;
    KeyDecoder& decoder_;
    EventHandler on_event_;
    ConsoleLeds* leds_ = nullptr;
    ByteObserver observer_;
    ShiftState shift_;
    std::deque<DecodedKey> queue_;
    ClickCounter click_counter_;
    ClickTracker clicks_;
    std::function<bool()> screen_hidden_;
    ReadClock read_clock_ = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace scrivo::term
