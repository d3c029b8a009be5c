#pragma once
#include <SDL.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "keyboard/key_source.h"
#include "keyboard/key_translator.h"
#include "platform/clock.h"
#include "vga/renderer.h"
#include "vga/vga_display.h"

namespace scrivo::window {

// Thrown out of any wait when the user closes the window: the program ends
// as the Exit key ends it.
struct WindowClosed : std::runtime_error {
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// Thrown when SDL cannot open the window.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The PC in an SDL window: the cell grid drawn by the VGA renderer, scaled
// by whole multiples, centred on black; the keyboard as PC key presses; the
// clock. While the program waits (for a key or for time) it sleeps in SDL
// until an event or the next blink edge, whichever comes first; the picture
// is drawn again only when the cells, the cursor, the blink phase or the
// window's size changed.
class WindowSession final : public vga::VgaDisplay, public KeySource, public Clock {
public:
    // `blinking` false holds the cursor and blinking characters shown, for
    // measurements and tests that need a still picture.
    explicit WindowSession(vga::Look look, bool blinking = true);
    ~WindowSession() override;
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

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

    // Frames presented so far (for measurements).
    long frames_presented() const { return frames_; }

private:
    using SteadyTime = std::chrono::steady_clock::time_point;

    // Gives back what SDL set up; fail() does so and throws NoWindow.
    void release();
    [[noreturn]] void fail();
    // Handles every queued event without waiting.
    void drain_events();
    void handle(const SDL_Event& event);
    // Sleeps until an event, the next blink edge or `until`, then handles
    // what came and redraws if the picture changed.
    void wait_once(std::optional<SteadyTime> until);
    void present_if_changed();
    void present(const vga::Picture& picture) override;
    std::chrono::milliseconds since_start() const;
    int largest_scale_that_fits() const;

    KeyTranslator keys_;
    SteadyTime start_ = std::chrono::steady_clock::now();
    bool window_changed_ = true;
    long frames_ = 0;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace scrivo::window
