#pragma once
#include <chrono>
#include <optional>

#include "keyboard/key_source.h"
#include "keyboard/key_translator.h"
#include "platform/clock.h"
#include "vga/vga_display.h"

namespace scrivo::vga {

// The PC speaker's beep: a square wave at the BIOS's pitch for a fifth of a second.
inline constexpr int BEEP_HZ = 896;
inline constexpr std::chrono::milliseconds BEEP_LENGTH{200};

// The PC as a picture and a keyboard, for the back ends that show one (the
// window, the web page): the Display, the KeySource and the Clock in one
// object over a KeyTranslator. A host only turns its events into the
// translator's calls, shows the pictures and sounds the beep; the rules are
// here:
// - whenever the program waits (for a key or for time), the picture is
//   presented first if it changed, and the host sleeps until an event, the
//   next blink edge or the end of the wait, whichever comes first;
// - keys typed during a sleep are queued, and the picture keeps blinking;
// - a beep while one sounds is dropped, as terminals drop bells that come
//   close together;
// - while the host hides the picture (a minimised window, a page in a
//   background tab) nothing is drawn and nothing blinks; the picture is shown
//   at once when it is seen again.
class PictureSession : public VgaDisplay, public KeySource, public Clock {
public:
    // Display (the cells are VgaDisplay's)
    void beep() final;
    void flush() final;

    // KeySource
    std::optional<KeyPress> peek() final;
    KeyPress take() final;
    std::optional<PointerEvent> take_pointer() final;
    void drop_pointer_events() final;
    ShiftState shift_state() final;
    void wait_for_key() final;

    // Clock
    TimeOfDay now() final;
    void sleep_hundredths(int n) final;

protected:
    using VgaDisplay::VgaDisplay;

    // The host's steps.
    // Handles every event the host has queued, without waiting.
    virtual void handle_pending_events() = 0;
    // Sleeps until the host has an event, or `at_most` has passed (none: no
    // limit), then handles what came.
    virtual void wait_for_event(std::optional<std::chrono::milliseconds> at_most) = 0;
    // Time since the session started, from the host's steady clock.
    virtual std::chrono::milliseconds since_start() const = 0;
    // Sounds one beep of BEEP_HZ for BEEP_LENGTH.
    virtual void sound_beep() = 0;

    // The host lost what it showed (its window was resized or uncovered):
    // the picture is presented again at the next chance.
    void picture_lost() { lost_ = true; }
    // The host hides the picture, or shows it again.
    void set_hidden(bool hidden);
    // Presents the picture if it changed or was lost, unless it is hidden.
    void present_if_changed();

    // What the host's key events go to.
    KeyTranslator keys;

private:
    // One sleep of wait_for_event up to the next blink edge or `until`, then
    // the picture presented if it changed.
    void wait_once(std::optional<std::chrono::milliseconds> until);

    bool lost_ = true;  // nothing shown yet
    bool hidden_ = false;
    std::optional<std::chrono::milliseconds> beep_ends_;
};

}  // namespace scrivo::vga
