#pragma once
#include <SDL.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "vga/picture_session.h"
#include "window/picture_presenter.h"
#include "window/pointer_input.h"

namespace scrivo::window {

// Thrown out of any wait when the user closes the window: the program ends
// as the Exit key ends it.
struct WindowClosed : std::runtime_error {
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// Thrown out of any wait when the program receives SIGINT or SIGTERM: the
// program ends as the terminal program does, after the window is closed.
struct Interrupted : std::runtime_error {
    explicit Interrupted(int signal) : std::runtime_error("interrupted"), signal(signal) {}
    int signal;
};

// Thrown out of any wait when the window is gone without being closed
// (another program destroyed it).
struct WindowLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when SDL cannot open the window.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when no display of the desktop can be opened: X11's or Wayland's,
// or the driver that SDL_VIDEODRIVER names.
struct NoDisplay : NoWindow {
    // The display that could not be opened ("" when none is set), as the
    // environment names it.
    NoDisplay(std::string variable, std::string display)
        : NoWindow("no display"), variable(std::move(variable)), display(std::move(display)) {}
    std::string variable;  // DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER
    std::string display;
};

// The PC in an SDL window: the picture as large as the window allows, centred
// on black (PicturePresenter); SDL's key and pointer events handed to the key
// translator; Alt with the main Enter key toggling full screen; waits that
// sleep in SDL until an event or the time the session asks for.
class WindowSession final : public vga::PictureSession {
public:
    // `blinking` false holds the cursor and blinking characters shown, for
    // measurements and tests that need a still picture.
    explicit WindowSession(vga::Look look, bool blinking = true);
    ~WindowSession() override;
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // The window's title, in UTF-8; set only when it changes.
    void set_title(const std::string& title);

    // Frames presented so far (for measurements).
    long frames_presented() const { return frames_; }

private:
    // Gives back what SDL set up; fail() does so and throws NoWindow.
    void release();
    [[noreturn]] void fail();
    int largest_scale_that_fits() const;
    WindowGeometry geometry() const;
    void toggle_full_screen();
    void handle(const SDL_Event& event);

    void handle_pending_events() override;
    void wait_for_event(std::optional<std::chrono::milliseconds> at_most) override;
    std::chrono::milliseconds since_start() const override;
    void sound_beep() override;
    void present(const vga::Picture& picture) override;

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long frames_ = 0;
    std::string title_ = "SCRIVO Printers";

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<PicturePresenter> presenter_;  // made after the renderer, gone before it
    PointerInput pointer_;
};

}  // namespace scrivo::window
