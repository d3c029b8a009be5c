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

// The keyboard on a terminal: reads the terminal's bytes, decodes them and
// queues the key presses in the order typed. Waiting blocks in poll() on the
// terminal and on the event pipe of the signal handlers, at no CPU cost.
class TerminalKeys final : public KeySource {
public:
    using EventHandler = std::function<void(char event)>;
    using NumLockProbe = std::function<std::optional<bool>()>;

    TerminalKeys(int input_fd, int event_fd, KeyDecoder& decoder, EventHandler on_event);

    // Reads whatever is there without waiting, then looks at the oldest key press.
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    // The shift state that came with the key press taken last (from its
    // escape sequence, or from the probe below).
    ShiftState shift_state() override { return shift_; }
    void wait_for_key() override;

    // Reads until done() holds or timeout_ms have passed, keeping every key
    // press that comes meanwhile. For the replies to start-up queries.
    void read_until(const std::function<bool()>& done, int timeout_ms);

    // Where the terminal can tell Num Lock at the moment of the call (the
    // Linux console), take() asks it.
    void set_num_lock_probe(NumLockProbe probe) { num_lock_probe_ = std::move(probe); }

private:
    // Waits up to timeout_ms (-1: without limit) for bytes or events and
    // handles them. False when the time ran out with nothing to handle.
    bool wait_and_read(int timeout_ms);
    void read_input();
    void read_events();

    int input_fd_;
    int event_fd_;
    KeyDecoder& decoder_;
    EventHandler on_event_;
    NumLockProbe num_lock_probe_;
    ShiftState shift_;
};

}  // namespace scrivo::term
