#pragma once
// The window program on an X server of its own (Xvfb), driven with xdotool
// and looked at through Xlib, for the end-to-end tests and the benchmark:
//
//   XSession x;
//   WindowProgram p(x, program_path, {});
//   ASSERT_TRUE(p.wait_for_picture(expected));
//   x.xdotool("key KP_Add");
//   EXPECT_EQ(p.wait_for_exit(), 0);
#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vga/renderer.h"

namespace scrivo::xvfb {

struct ScreenSetup {
    // Large enough for the window at twice the picture's size.
    int width = 1600;
    int height = 1000;
    // A window manager (evilwm) on the server, for what only one does:
    // full screen. Without one a window keeps the size it asks for.
    bool window_manager = false;
};

class XSession {
public:
    // Starts Xvfb on a free display number, and the window manager if asked
    // for (throws when it does not come up).
    explicit XSession(ScreenSetup setup = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display_name() const { return display_; }
    // Runs xdotool with these arguments on this server; true when it succeeded.
    bool xdotool(const std::string& arguments) const;
    // Puts keysyms (X names such as "ssharp") on the server's last keycodes
    // for good, where no PC key is. xdotool would otherwise map a keycode for
    // each character it types and map it back at once, which races with a
    // client reading the keyboard map.
    bool bind_spare_keycodes(std::initializer_list<const char*> keysyms) const;
    // Whether Num Lock is on for the server's keyboard.
    bool num_lock() const;

private:
    void start_window_manager();

    pid_t server_ = -1;
    pid_t window_manager_ = -1;
    std::string display_;
};

// A window's pixels, row by row from the top left.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<vga::Rgba> pixels;
    vga::Rgba at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

class WindowProgram {
public:
    WindowProgram(const XSession& x, const std::string& program, const std::vector<std::string>& arguments);
    ~WindowProgram();
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // Waits for the window titled "SCRIVO Printers" and gives it the keyboard focus.
    bool wait_for_window();
    // The window's title, as the X server holds it.
    std::string title() const;
    // The window's picture at the size of the VGA screen (one pixel per
    // scaled block), or nothing if the window is not there.
    std::optional<vga::Picture> picture() const;
    // The window's size in pixels, or nothing if it is not there.
    std::optional<std::pair<int, int>> size() const;
    // Waits until the window has this size.
    bool wait_for_size(int width, int height, std::chrono::seconds limit = std::chrono::seconds(20)) const;
    // Every pixel of the window, or nothing if it is not there.
    std::optional<WindowImage> image() const;
    // Waits until the window shows `expected`, every pixel but those of the
    // cell (ignore_row, ignore_column), where the cursor blinks. On a time-out
    // `last` holds what the window showed.
    bool wait_for_picture(const vga::Picture& expected, int ignore_row, int ignore_column,
                          vga::Picture* last = nullptr,
                          std::chrono::seconds limit = std::chrono::seconds(20));
    // The class of the window's WM_CLASS hint, by which a desktop finds the
    // window's desktop entry (its StartupWMClass); "" if there is none.
    std::string window_class() const;
    // Asks the window to close, as a desktop's close button does.
    bool close_window() const;
    // The exit status, or -1 if the program did not end in time.
    int wait_for_exit(std::chrono::seconds limit = std::chrono::seconds(20));

    unsigned long window() const { return window_; }
    pid_t pid() const { return pid_; }

private:
    const XSession& x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
};

}  // namespace scrivo::xvfb
