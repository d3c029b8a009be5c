#include "web/web_session.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>

// The page's side (web/glue.js).
extern "C" {
void scrivo_js_present(const void* rgba, int width, int height);
// Returns after `ms` milliseconds (none: no time limit) or the next key event,
// whichever comes first; the browser runs meanwhile.
void scrivo_js_wait(int ms);
void scrivo_js_beep();
}

namespace scrivo::web {

namespace {
constexpr int NO_LIMIT = -1;
}

WebSession::WebSession(vga::Look look, bool blinking)
    : look_(look), blinking_(blinking), start_ms_(emscripten_get_now()) {}

// --- Display ---------------------------------------------------------------

void WebSession::set_cursor(int row, int column) {
    grid_.set_cursor(row, column);
    cells_changed_ = true;
}

void WebSession::write_cells(std::uint8_t character, std::uint8_t attribute, int count) {
    grid_.write_cells(character, attribute, count);
    cells_changed_ = true;
}

void WebSession::blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    grid_.blank_rect(top, left, bottom, right, attribute);
    cells_changed_ = true;
}

void WebSession::scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) {
    grid_.scroll_up(top, left, bottom, right, lines, attribute);
    cells_changed_ = true;
}

void WebSession::beep() { scrivo_js_beep(); }

void WebSession::flush() { present_if_changed(); }

void WebSession::set_look(vga::Look look) {
    look_ = look;
    cells_changed_ = true;
    present_if_changed();
}

void WebSession::end() {
    cursor_shown_ = false;
    blinking_ = false;
    cells_changed_ = true;
    present_if_changed();
}

// --- Drawing ---------------------------------------------------------------

vga::BlinkPhase WebSession::phase_now() const {
    if (!blinking_) return {};
    const auto since_start = std::chrono::milliseconds(std::llround(emscripten_get_now() - start_ms_));
    return vga::blink_phase_at(since_start);
}

bool WebSession::picture_blinks() const {
    return blinking_ &&
           vga::has_blinking(grid_.cells, {grid_.cursor_row, grid_.cursor_column, cursor_shown_});
}

void WebSession::present_if_changed() {
    const vga::BlinkPhase phase = phase_now();
    const bool blink_changed = phase != shown_phase_ && picture_blinks();
    if (!cells_changed_ && !blink_changed) return;
    vga::render(grid_.cells, {grid_.cursor_row, grid_.cursor_column, cursor_shown_}, look_, phase, picture_);
    shown_phase_ = phase;
    cells_changed_ = false;
    scrivo_js_present(picture_.pixels.data(), vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
}

void WebSession::wait_once(double until_ms) {
    double wake = until_ms;
    if (picture_blinks()) {
        const auto since_start = std::chrono::milliseconds(std::llround(emscripten_get_now() - start_ms_));
        const double edge = start_ms_ + double(vga::next_blink_edge(since_start).count());
        wake = wake < 0 ? edge : std::min(wake, edge);
    }
    scrivo_js_wait(wake < 0 ? NO_LIMIT : int(std::max(0.0, std::ceil(wake - emscripten_get_now()))));
    present_if_changed();
}

// --- KeySource -------------------------------------------------------------

std::optional<KeyPress> WebSession::peek() {
    if (keys.translator.queue.empty()) return std::nullopt;
    return keys.translator.queue.front().press;
}

KeyPress WebSession::take() {
    const QueuedKey key = keys.translator.queue.front();
    keys.translator.queue.pop_front();
    last_taken_shift_ = key.shift;
    return key.press;
}

ShiftState WebSession::shift_state() {
    // The state of the moment the key was typed, as the window keeps it.
    return last_taken_shift_;
}

void WebSession::wait_for_key() {
    present_if_changed();
    while (keys.translator.queue.empty()) wait_once(NO_LIMIT);
}

// --- Clock -----------------------------------------------------------------

TimeOfDay WebSession::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Time zones differ from UTC by whole minutes: the second of the minute is the same everywhere.
    return {static_cast<int>(ts.tv_sec % 60), static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void WebSession::sleep_hundredths(int n) {
    // The page stays alive meanwhile: it blinks and queues the keys typed ahead.
    const double until = emscripten_get_now() + 10.0 * std::max(n, 0);
    present_if_changed();
    while (emscripten_get_now() < until) wait_once(until);
}

}  // namespace scrivo::web
