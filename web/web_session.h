#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "vga/picture_session.h"

namespace scrivo::web {

// The PC in a web page: the picture drawn into the page's canvas, the
// browser's key and pointer events handed to the key translator, and waits
// that give the browser its thread back until an event or the time the
// session asks for. The page also gets the screen's text whenever it changes
// (not at a blink), for screen readers, find and copy.
class WebSession final : public vga::PictureSession {
public:
    // `blinking` false holds the cursor and blinking characters shown, for
    // tests and measurements that need a still picture.
    WebSession(vga::Look look, bool blinking);

    // The page's key events; the answers say whether the page keeps the key
    // from the browser (web/browser_keys.h).
    bool key_down(std::string_view code, std::string_view key, PcModifiers modifiers);
    bool key_up(std::string_view code, bool alt_held);
    // Text typed where no key says what it is (a phone's keyboard through the
    // page's text field), UTF-8.
    void typed_text(std::string_view utf8);

    // The pointer at a cell (the page converts its pixels; a cell off the
    // screen drops the event). clicks: the page's count of this press.
    void pointer_down(int row, int column, int clicks) { keys.pointer_pressed(row, column, clicks); }
    void pointer_up(int row, int column) { keys.pointer_released(row, column); }
    // The browser took the press over (a touch became a pan): no click comes
    // of it.
    void pointer_cancelled() { keys.pointer_released(-1, -1); }
    void wheel(int row, int column, PointerAction notch) { keys.wheel(row, column, notch); }

    // The look from now on (the page's monochrome control).
    void set_look(vga::Look look);
    // The page went to the background, or came back (document.hidden).
    using PictureSession::set_hidden;

    // The program has ended: the last screen without a cursor, as the PC
    // leaves it; nothing blinks any more.
    void end();

private:
    // The browser hands key events over between waits: none is pending here.
    void handle_pending_events() override {}
    void wait_for_event(std::optional<std::chrono::milliseconds> at_most) override;
    std::chrono::milliseconds since_start() const override;
    void sound_beep() override;
    void present(const vga::Picture& picture) override;

    double start_ms_;
    std::string text_;  // the screen's text as the page holds it
};

}  // namespace scrivo::web
