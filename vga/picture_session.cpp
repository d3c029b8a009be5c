/*
 * Builds the program's blocking calls from the host's hooks. wait_for_key and sleep_hundredths
 * both loop over wait_once and differ only in what ends the loop. Deadlines, blink edges and the
 * beep's end are all offsets on the since_start() clock.
 */
#include "vga/picture_session.h"

#include <algorithm>

#include "host/system_time.h"

namespace scrivo::vga {

using std::chrono::milliseconds;

// --- Display ---------------------------------------------------------------

void PictureSession::beep() {
    const milliseconds now = since_start();
    // A beep at 1000 ms ends at 1200: one at 1150 is dropped, one at 1200 sounds.
    if (beep_ends_ && now < *beep_ends_) return;
    beep_ends_ = now + BEEP_LENGTH;
    sound_beep();
}

void PictureSession::flush() {
    handle_pending_events();
    present_if_changed();
}

void PictureSession::set_hidden(bool hidden) {
    if (hidden_ && !hidden) lost_ = true;
    hidden_ = hidden;
}

void PictureSession::present_if_changed() {
    // Returning here keeps lost_ set, so a loss while hidden is made good later.
    if (hidden_) return;
    VgaDisplay::present_if_changed(since_start(), lost_);
    lost_ = false;
}

void PictureSession::wait_once(std::optional<milliseconds> until) {
    // A hidden picture does not blink: only an event or `until` wakes the host.
    std::optional<milliseconds> wake = hidden_ ? std::nullopt : next_blink_edge(since_start());
    if (until) wake = wake ? std::min(*wake, *until) : until;
    std::optional<milliseconds> at_most;
    // At 1000 ms, with an edge at 1100 and until at 1030, the sleep is 30 ms. A moment already
    // past gives zero.
    if (wake) at_most = std::max(milliseconds(0), *wake - since_start());
    wait_for_event(at_most);
    present_if_changed();
}

// --- KeySource -------------------------------------------------------------

std::optional<KeyPress> PictureSession::peek() {
    handle_pending_events();
    return keys.peek();
}

KeyPress PictureSession::take() { return keys.take(); }

std::optional<PointerEvent> PictureSession::take_pointer() { return keys.take_pointer(); }

void PictureSession::drop_pointer_events() {
    handle_pending_events();
    keys.drop_pointer_events();
}

ShiftState PictureSession::shift_state() { return keys.taken_shift(); }

void PictureSession::wait_for_key() {
    present_if_changed();
    while (keys.empty()) wait_once(std::nullopt);
}

// --- Clock -----------------------------------------------------------------

TimeOfDay PictureSession::now() { return system_time_of_day(); }

void PictureSession::sleep_hundredths(int n) {
    // A negative n counts as zero: the picture is still presented, without a wait.
    const milliseconds until = since_start() + milliseconds(10 * std::max(n, 0));
    present_if_changed();
    while (since_start() < until) wait_once(until);
}

}  // namespace scrivo::vga
