/*
 * Runs an Xvfb server and the window program as child processes, and reads the window through Xlib
 * connections opened afresh for each call. XSession learns its display number from the server
 * through a pipe, and that name then reaches every child and connection. WindowProgram keeps a
 * reference to its session, so the session must outlive it. wait_for_window has to succeed before
 * the window can be read, because it finds the window id that the other calls use. Waiting is done
 * by polling against a steady-clock deadline.
 */
#include "tools/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace scrivo::xvfb {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto POLL = std::chrono::milliseconds(20);

// The command goes through the shell and its exit status is dropped, so callers judge success by
// the text alone. Lines longer than the buffer arrive in pieces and are joined again.
std::string run_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// One X connection for the length of a call.
struct Connection {
    // XOpenDisplay gives null when it cannot connect, so callers test display before their first
    // request.
    explicit Connection(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
    ::Display* display;
};

// The environment of a program started here: these settings, then the
// caller's environment without the names they set.
std::vector<std::string> program_environment(std::vector<std::string> settings) {
    // The count is taken before the loop appends to the same vector, so entries are compared with
    // the given settings only. The name keeps its "=": with "DISPLAY=:5" set, "DISPLAY=:0" is left
    // out but "DISP=1" stays. An entry without "=" yields an empty name, which every setting
    // starts with, so it is left out too.
    const std::size_t count = settings.size();
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        const auto sets_it = [&](const std::string& setting) { return setting.starts_with(name); };
        if (std::none_of(settings.begin(), settings.begin() + count, sets_it)) settings.emplace_back(entry);
    }
    return settings;
}

}  // namespace

// The error handler is process-wide: it covers the connections of every session and stays in place
// after this one ends. Xlib's default handler would exit the process.
XSession::XSession(ScreenSetup setup) {
    // A window that goes away between two requests is an answer, not a reason to end the test.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    server_ = fork();
    if (server_ == 0) {
        dup2(fds[1], 3);
        // Xvfb reports each display number it finds taken while it looks for a free one.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
        // With the default setup this is "1600x1000x24". The depth of 24 matters to picture() and
        // image(), which take red, green and blue from bits 16, 8 and 0 of a pixel.
        const std::string screen = std::to_string(setup.width) + "x" + std::to_string(setup.height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; the pipe closes with the child, so the parent reads end of file.
        _exit(127);
    }
    // The parent's write end must be closed before the loop below, or read would never report end
    // of file if the server died without writing a number.
    close(fds[1]);
    // Xvfb writes its display number when it is ready for clients.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // Also covers a failed fork: no process then holds the write end, and the read ends at once.
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    if (setup.window_manager) start_window_manager();
}

void XSession::start_window_manager() {
    window_manager_ = fork();
    if (window_manager_ == 0) {
        // Set in the child only, so the caller's own DISPLAY is unchanged.
        setenv("DISPLAY", display_.c_str(), 1);
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
        // Xvfb has no font but the server's own "fixed"; evilwm's default font would stop it.
        execlp("evilwm", "evilwm", "-fn", "fixed", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The manager is ready when it names its check window on the root window.
    Connection x(display_);
    if (!x.display) throw std::runtime_error("no connection to Xvfb");
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // One 32-bit unit is enough for a window id. While the property does not exist the call
        // still succeeds, with a count of 0.
        XGetWindowProperty(x.display, DefaultRootWindow(x.display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data);
        if (data) XFree(data);
        if (count > 0) return;
        // A manager that has already exited will never set the property, so the rest of the ten
        // seconds is not waited out.
        if (waitpid(window_manager_, nullptr, WNOHANG) == window_manager_) break;
        std::this_thread::sleep_for(POLL);
    }
    throw std::runtime_error("the window manager did not start");
}

XSession::~XSession() {
    // The manager goes first because it is a client of the server. The tests for a positive id
    // matter: the fields start at -1, and kill with -1 signals every process the user may signal.
    if (window_manager_ > 0) {
        kill(window_manager_, SIGTERM);
        waitpid(window_manager_, nullptr, 0);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

// The arguments are pasted into a shell command, so the caller quotes whatever the shell would
// otherwise split or expand. xdotool's output is discarded.
bool XSession::xdotool(const std::string& arguments) const {
    return std::system(("DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool XSession::bind_spare_keycodes(std::initializer_list<const char*> keysyms) const {
    Connection x(display_);
    if (!x.display) return false;
    int first = 0, last = 0;
    XDisplayKeycodes(x.display, &first, &last);
    for (const char* name : keysyms) {
        KeySym sym = XStringToKeysym(name);
        // Works down from the highest keycode, one keysym each: if the range ends at 255, the
        // first name lands on 255 and the second on 254.
        XChangeKeyboardMapping(x.display, last--, 1, &sym, 1);
    }
    // Waits until the server has processed the changes, so keys typed after the return meet the
    // new map.
    XSync(x.display, False);
    return true;
}

bool XSession::num_lock() const {
    Connection x(display_);
    if (!x.display) return false;
    XkbStateRec state{};
    XkbGetState(x.display, XkbUseCoreKbd, &state);
    // Num Lock is the lock on whichever modifier carries the Num_Lock key.
    const unsigned mask = XkbKeysymToModifiers(x.display, XStringToKeysym("Num_Lock"));
    // With Num_Lock on Mod2 the mask is 0x10. If no modifier carries it, the mask is 0 and the
    // answer is false.
    return (state.locked_mods & mask) != 0;
}

WindowProgram::WindowProgram(const XSession& x, const std::string& program,
                             const std::vector<std::string>& arguments)
    : x_(x) {
    std::vector<std::string> settings = {"DISPLAY=" + x.display_name(), "SDL_AUDIODRIVER=dummy"};
#ifdef __SANITIZE_ADDRESS__
    // Under the sanitizers the program draws without OpenGL (SDL's software
    // renderer into a plain X11 framebuffer): SDL unloads the GL driver before
    // the leak check at exit, which then cannot name the driver's own leaks to
    // pass over them (tests/lsan-system-libraries.supp).
    settings.insert(settings.end(), {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
#endif
    std::vector<std::string> env_strings = program_environment(std::move(settings));
    // These arrays point into the strings above, so each string list must be complete before its
    // pointers are taken and stay untouched until the spawn returns. Both arrays end with a null
    // pointer.
    std::vector<char*> env, argv;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so the program must be given as a path. A failure is kept
    // as -1, which the destructor passes over.
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
}

WindowProgram::~WindowProgram() {
    // A result of 0 means the child is still running. If it has already ended, this same call
    // reaps it and no signal is sent.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool WindowProgram::wait_for_window() {
    // The title names the printer shown: "SCRIVO Printers", or "<printer> - SCRIVO Printers".
    const std::string found =
        run_output("DISPLAY=" + x_.display_name() +
                   " timeout 20 xdotool search --sync --onlyvisible --name 'SCRIVO Printers$'"
                   " 2>/dev/null");
    // strtoul stops at the first newline, so the first window listed is taken. Empty output after
    // the time-out gives 0, which stands for no window.
    window_ = std::strtoul(found.c_str(), nullptr, 10);
    if (window_ == 0) return false;
    return x_.xdotool("windowfocus --sync " + std::to_string(window_));
}

std::string WindowProgram::title() const {
    std::string name = run_output("DISPLAY=" + x_.display_name() + " xdotool getwindowname " +
                                  std::to_string(window_) + " 2>/dev/null");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

std::optional<vga::Picture> WindowProgram::picture() const {
    Connection x(x_.display_name());
    if (!x.display || window_ == 0) return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x.display, window_, &a)) return std::nullopt;
    // Assumes the picture is shown centred at the largest whole multiple that fits. A window 2.1
    // times the picture's size both ways gives scale 2 and a border of 0.05 of the picture on each
    // side.
    const int scale = std::min(a.width / vga::PICTURE_WIDTH, a.height / vga::PICTURE_HEIGHT);
    if (scale < 1) return std::nullopt;
    XImage* image = XGetImage(x.display, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    // The window may vanish after its attributes were read; the session's error handler lets that
    // come back as a null image.
    if (!image) return std::nullopt;
    const int left = (a.width - vga::PICTURE_WIDTH * scale) / 2;
    const int top = (a.height - vga::PICTURE_HEIGHT * scale) / 2;
    vga::Picture p;
    for (int y = 0; y < vga::PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < vga::PICTURE_WIDTH; ++x) {
            // Reads the top left pixel of each scaled block. Here x is the column and hides the
            // connection of that name.
            const unsigned long v = XGetPixel(image, left + x * scale, top + y * scale);
            p.pixels[std::size_t(y) * vga::PICTURE_WIDTH + x] = {static_cast<std::uint8_t>(v >> 16 & 0xFF),
                                                                 static_cast<std::uint8_t>(v >> 8 & 0xFF),
                                                                 static_cast<std::uint8_t>(v & 0xFF)};
        }
    }
    XDestroyImage(image);
    return p;
}

std::optional<std::pair<int, int>> WindowProgram::size() const {
    Connection x(x_.display_name());
    XWindowAttributes a{};
    if (!x.display || window_ == 0 || !XGetWindowAttributes(x.display, window_, &a)) return std::nullopt;
    return std::pair{a.width, a.height};
}

bool WindowProgram::wait_for_size(int width, int height, std::chrono::seconds limit) const {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        // An empty size never equals a pair, so a missing window just keeps the wait going. With a
        // limit of zero the size is not looked at even once.
        if (size() == std::pair{width, height}) return true;
        std::this_thread::sleep_for(POLL);
    }
    return false;
}

std::optional<WindowImage> WindowProgram::image() const {
    Connection x(x_.display_name());
    XWindowAttributes a{};
    if (!x.display || window_ == 0 || !XGetWindowAttributes(x.display, window_, &a)) return std::nullopt;
    XImage* image = XGetImage(x.display, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    // Takes the whole window, borders included, and assumes nothing about scale.
    WindowImage w{a.width, a.height, std::vector<vga::Rgba>(std::size_t(a.width) * a.height)};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            w.pixels[std::size_t(y) * a.width + x] = {static_cast<std::uint8_t>(v >> 16 & 0xFF),
                                                      static_cast<std::uint8_t>(v >> 8 & 0xFF),
                                                      static_cast<std::uint8_t>(v & 0xFF)};
        }
    }
    XDestroyImage(image);
    return w;
}

bool WindowProgram::wait_for_picture(const vga::Picture& expected, int ignore_row, int ignore_column,
                                     vga::Picture* last, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    auto same = [&](const vga::Picture& seen) {
        for (int y = 0; y < vga::PICTURE_HEIGHT; ++y) {
            for (int x = 0; x < vga::PICTURE_WIDTH; ++x) {
                // Both row and column must match for a pixel to be skipped, so passing -1 for
                // either compares the full picture.
                if (y / vga::CELL_HEIGHT == ignore_row && x / vga::CELL_WIDTH == ignore_column) continue;
                if (!(seen.at(x, y) == expected.at(x, y))) return false;
            }
        }
        return true;
    };
    while (Clock::now() < deadline) {
        if (const auto seen = picture()) {
            if (same(*seen)) return true;
            // Overwritten at each mismatch, and left untouched if no picture could be read.
            if (last) *last = *seen;
        }
        std::this_thread::sleep_for(POLL);
    }
    return false;
}

std::string WindowProgram::window_class() const {
    Connection x(x_.display_name());
    XClassHint hint{};
    if (!x.display || window_ == 0 || !XGetClassHint(x.display, window_, &hint)) return "";
    // Xlib allocated both strings, so the class is copied before they are freed.
    const std::string found = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return found;
}

bool WindowProgram::close_window() const {
    Connection x(x_.display_name());
    if (!x.display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window. True means only
    // that the request was sent; wait_for_exit tells whether the program ended.
    const bool sent = XSendEvent(x.display, window_, False, NoEventMask, &event) != 0;
    XFlush(x.display);
    return sent;
}

int WindowProgram::wait_for_exit(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The id is forgotten once reaped, so the destructor cannot signal a later process
            // that reuses it. After a time-out it is kept, and the destructor kills the program.
            pid_ = -1;
            // Death by a signal is reported as shells do: SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(POLL);
    }
    return -1;
}

}  // namespace scrivo::xvfb
