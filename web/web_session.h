#pragma once
#include <chrono>

#include "keyboard/key_source.h"
#include "platform/clock.h"
#include "vga/renderer.h"
#include "vga/vga_display.h"
#include "web/browser_keys.h"

namespace scrivo::web {

// The PC in a web page: the cell grid drawn by the VGA renderer into the
// page's canvas, the browser's key events as PC key presses, the clock.
// While the program waits (for a key or for time) it gives the browser back
// its thread until a key event or the next blink edge, whichever comes
// first; the picture is drawn again only when the cells, the cursor or the
// blink phase changed.
class WebSession final : public vga::VgaDisplay, public KeySource, public Clock {
public:
    // `blinking` false holds the cursor and blinking characters shown, for
    // tests and measurements that need a still picture.
    WebSession(vga::Look look, bool blinking);

    // Display (the cells are VgaDisplay's)
    void beep() override;
    void flush() override;

    // KeySource
    std::optional<KeyPress> peek() override;
    KeyPress take() override;
    ShiftState shift_state() override;
    void wait_for_key() override;

    // Clock
    TimeOfDay now() override;
    void sleep_hundredths(int n) override;

    // The look from now on (the page's monochrome control).
    void set_look(vga::Look look);

    // The program has ended: the last screen without a cursor, as the PC
    // leaves it; nothing blinks any more.
    void end();

    BrowserKeys keys;

private:
    // Gives the thread back to the browser until a key event, the next blink
    // edge or `until_ms`, then redraws if the picture changed.
    void wait_once(double until_ms);
    void present_if_changed();
    void present(const vga::Picture& picture) override;
    std::chrono::milliseconds since_start() const;

    double start_ms_;
};

}  // namespace scrivo::web
