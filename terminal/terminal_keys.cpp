#include "terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "terminal/tty.h"

namespace scrivo::term {

TerminalKeys::TerminalKeys(int input_fd, int event_fd, KeyDecoder& decoder, EventHandler on_event)
    : input_fd_(input_fd), event_fd_(event_fd), decoder_(decoder), on_event_(std::move(on_event)) {}

std::optional<KeyPress> TerminalKeys::peek() {
    settle_num_lock_keys();
    if (queue_.empty()) {
        // Type-ahead that is already there, without waiting for more.
        while (wait_and_read(0)) {
            settle_num_lock_keys();
            if (!queue_.empty()) break;
        }
    }
    if (queue_.empty() || queue_.front().pointer) return std::nullopt;
    return queue_.front().press;
}

KeyPress TerminalKeys::take() {
    settle_num_lock_keys();
    return take_decoded().press;
}

std::optional<PointerEvent> TerminalKeys::take_pointer() {
    settle_num_lock_keys();
    if (queue_.empty() || !queue_.front().pointer) return std::nullopt;
    return take_decoded().pointer;
}

void TerminalKeys::drop_pointer_events() {
    // Clicks made while the program slept are still unread.
    while (wait_and_read(0)) continue;
    std::erase_if(queue_, [](const DecodedKey& input) { return input.pointer.has_value(); });
    // A release still to come would complete a click whose press is gone.
    clicks_.cancel();
}

DecodedKey TerminalKeys::take_decoded() {
    const DecodedKey key = queue_.front();
    queue_.pop_front();
    if (key.pointer) return key;
    shift_ = key.shift;
    if (leds_ != nullptr) {
        const std::optional<bool> on = leds_->num_lock();
        if (key.press == NUM_LOCK_PRESS && on) leds_->set_num_lock(!*on);
        if (const std::optional<bool> now = leds_->num_lock()) shift_.num_lock = *now;
    }
    return key;
}

void TerminalKeys::settle_num_lock_keys() {
    // The PC queues nothing for Num Lock; it only changes the state.
    while (!queue_.empty() && !queue_.front().pointer && queue_.front().press == NUM_LOCK_PRESS) {
        take_decoded();
    }
}

void TerminalKeys::wait_for_key() {
    settle_num_lock_keys();
    while (queue_.empty()) {
        // A sequence begun but not finished gets a short wait for its rest;
        // if nothing comes, the decoder settles it (a lone ESC is the Esc key).
        const int timeout = decoder_.pending() ? ESC_WAIT_MS : -1;
        if (!wait_and_read(timeout)) {
            const DecodeResult result = decoder_.timeout();
            collect_decoded(read_clock_());
            if (observer_) observer_(std::nullopt, result);
        }
        if (!observer_) settle_num_lock_keys();
    }
}

void TerminalKeys::read_until(const std::function<bool()>& done, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        wait_and_read(static_cast<int>(left.count()));
    }
}

bool TerminalKeys::wait_and_read(int timeout_ms) {
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {event_fd_, POLLIN, 0}};
    const int ready = poll(fds, event_fd_ >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0) {
        if (errno == EINTR) return true;  // a signal: its event is on the pipe
        throw TerminalGone();
    }
    if (ready == 0) return false;
    if (event_fd_ >= 0 && (fds[1].revents & POLLIN)) read_events();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) read_input();
    return true;
}

void TerminalKeys::read_input() {
    char buffer[512];
    const ssize_t n = read(input_fd_, buffer, sizeof buffer);
    if (n > 0) {
        const ClickCounter::Time read_at = read_clock_();
        for (ssize_t i = 0; i < n; ++i) {
            const auto byte = static_cast<std::uint8_t>(buffer[i]);
            const DecodeResult result = decoder_.push(byte);
            collect_decoded(read_at);
            if (observer_) observer_(byte, result);
        }
        if (decoder_.interrupted) {
            decoder_.interrupted = false;
            on_event_(EVENT_INTERRUPT);
        }
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // End of input or an I/O error (EIO after a hang-up): the terminal is
    // gone. Polling it again would report it ready for ever.
    throw TerminalGone();
}

void TerminalKeys::collect_decoded(ClickCounter::Time read_at) {
    while (decoder_.has_key()) {
        const DecodedKey input = decoder_.take();
        if (input.pointer) {
            queue_pointer(*input.pointer, read_at);
        } else {
            queue_.push_back(input);
        }
    }
}

void TerminalKeys::queue_pointer(PointerEvent report, ClickCounter::Time read_at) {
    const auto queue = [this](PointerEvent event) { queue_.push_back({NO_PRESS, ShiftState{}, event}); };
    if (screen_hidden_ && screen_hidden_()) {
        clicks_.cancel();
        return;
    }
    const int row = report.row, column = report.column;
    switch (report.action) {
    case PointerAction::press:
        // Counted on the screen or off it: a press elsewhere comes between
        // two on one cell.
        clicks_.press(row, column, click_counter_.press(row, column, read_at), queue);
        return;
    case PointerAction::release: clicks_.release(row, column, queue); return;
    default: clicks_.wheel(row, column, report.action, queue); return;
    }
}

void TerminalKeys::read_events() {
    // One read: anything left over makes the next poll return at once.
    char events[64];
    const ssize_t n = read(event_fd_, events, sizeof events);
    // Several signals of a kind need handling once.
    bool resized = false;
    bool continued = false;
    for (ssize_t i = 0; i < n; ++i) {
        resized = resized || events[i] == EVENT_RESIZED;
        continued = continued || events[i] == EVENT_CONTINUED;
    }
    if (continued) on_event_(EVENT_CONTINUED);
    if (resized) on_event_(EVENT_RESIZED);
}

}  // namespace scrivo::term
