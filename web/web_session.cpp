#include "web/web_session.h"

#include <emscripten.h>

#include <cmath>

#include "screen/cp437.h"

#include "web/browser_keys.h"

// The page's side (web/glue.js).
extern "C" {
void scrivo_js_present(const void* rgba, int width, int height);
// Returns after `ms` milliseconds (-1: no time limit) or the next key event,
// whichever comes first; the browser runs meanwhile.
void scrivo_js_wait(int ms);
void scrivo_js_beep(int hz, int ms);
// The screen's text, UTF-8: rows 0-22 and the status line, each ended by a newline.
void scrivo_js_text(const char* utf8);
}

namespace scrivo::web {

namespace {
constexpr int NO_LIMIT = -1;
constexpr int STATUS_ROW = 23;  // the menu and the search text; row 24 stays empty
}  // namespace

WebSession::WebSession(vga::Look look, bool blinking)
    : PictureSession(look, blinking), start_ms_(emscripten_get_now()) {}

bool WebSession::key_down(std::string_view code, std::string_view key, PcModifiers modifiers) {
    return web::key_down(keys, code, key, modifiers);
}

bool WebSession::key_up(std::string_view code, bool alt_held) { return web::key_up(keys, code, alt_held); }

void WebSession::typed_text(std::string_view utf8) {
    // As text after a key the PC lacks: typed as such, never taken for the text of the key pressed last.
    keys.other_key_down({});
    keys.text_input(utf8);
}

void WebSession::set_look(vga::Look look) {
    use_look(look);
    present_if_changed();
}

void WebSession::end() {
    hold_still_without_cursor();
    present_if_changed();
}

std::chrono::milliseconds WebSession::since_start() const {
    return std::chrono::milliseconds(std::llround(emscripten_get_now() - start_ms_));
}

void WebSession::sound_beep() { scrivo_js_beep(vga::BEEP_HZ, static_cast<int>(vga::BEEP_LENGTH.count())); }

void WebSession::present(const vga::Picture& picture) {
    scrivo_js_present(picture.pixels.data(), vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
    std::string text;
    for (int r = 0; r < STATUS_ROW + 1; ++r) {
        std::string row;
        for (const Cell& cell : cells()[r]) append_cp437_utf8(row, cell.character);
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    if (text == text_) return;  // a blink changes no text
    text_ = text;
    scrivo_js_text(text_.c_str());
}

void WebSession::wait_for_event(std::optional<std::chrono::milliseconds> at_most) {
    scrivo_js_wait(at_most ? static_cast<int>(at_most->count()) : NO_LIMIT);
}

}  // namespace scrivo::web
