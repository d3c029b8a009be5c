#include "web/web_session.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "host/system_time.h"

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
    : VgaDisplay(look, blinking), start_ms_(emscripten_get_now()) {}

// --- Display ---------------------------------------------------------------

void WebSession::beep() { scrivo_js_beep(); }

void WebSession::flush() { present_if_changed(); }

void WebSession::set_look(vga::Look look) {
    use_look(look);
    present_if_changed();
}

void WebSession::end() {
    hold_still_without_cursor();
    present_if_changed();
}

// --- Drawing ---------------------------------------------------------------

std::chrono::milliseconds WebSession::since_start() const {
    return std::chrono::milliseconds(std::llround(emscripten_get_now() - start_ms_));
}

void WebSession::present_if_changed() { VgaDisplay::present_if_changed(since_start()); }

void WebSession::present(const vga::Picture& picture) {
    scrivo_js_present(picture.pixels.data(), vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
}

void WebSession::wait_once(double until_ms) {
    double wake = until_ms;
    if (const auto edge_since_start = next_blink_edge(since_start())) {
        const double edge = start_ms_ + double(edge_since_start->count());
        wake = wake < 0 ? edge : std::min(wake, edge);
    }
    scrivo_js_wait(wake < 0 ? NO_LIMIT : int(std::max(0.0, std::ceil(wake - emscripten_get_now()))));
    present_if_changed();
}

// --- KeySource -------------------------------------------------------------

std::optional<KeyPress> WebSession::peek() { return keys.translator.peek(); }

KeyPress WebSession::take() { return keys.translator.take(); }

ShiftState WebSession::shift_state() { return keys.translator.taken_shift(); }

void WebSession::wait_for_key() {
    present_if_changed();
    while (keys.translator.queue.empty()) wait_once(NO_LIMIT);
}

// --- Clock -----------------------------------------------------------------

TimeOfDay WebSession::now() { return system_time_of_day(); }

void WebSession::sleep_hundredths(int n) {
    // The page stays alive meanwhile: it blinks and queues the keys typed ahead.
    const double until = emscripten_get_now() + 10.0 * std::max(n, 0);
    present_if_changed();
    while (emscripten_get_now() < until) wait_once(until);
}

}  // namespace scrivo::web
