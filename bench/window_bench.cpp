// make bench, window part: the window program on a virtual X server (Xvfb).
// Exec to the first frame shown, CPU per key (the program's own CPU time:
// translation, drawing, rendering and presenting), idle CPU with and
// without blinking, peak memory; and the renderer alone. Prints figures;
// asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/lifecycle.h"
#include "app/program.h"
#include "memory/fake_clock.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"
#include "tools/x_session.h"
#include "vga/renderer.h"

// Xlib last: it defines macros (KeyPress among them) that our headers' names would meet.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace scrivo::bench {
namespace {

using Clock = std::chrono::steady_clock;
using xvfb::WindowProgram;
using xvfb::XSession;

constexpr int KEYS = 40;
constexpr int IDLE_SECONDS = 10;
constexpr int RENDER_RUNS = 301;

// The program's CPU time so far in nanoseconds (from the scheduler, exact).
long long cpu_ns(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    in >> ns;
    return ns;
}

long peak_kib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Finds the top-level window with this title, or 0.
Window find_window(::Display* d, const char* title) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty name{};
        if (XGetWMName(d, children[i], &name) && name.value) {
            if (std::string(reinterpret_cast<char*>(name.value), name.nitems) == title) found = children[i];
            XFree(name.value);
        }
    }
    if (children) XFree(children);
    return found;
}

// Milliseconds from exec to the banner's bar at the status line's start, or -1.
double exec_to_first_frame(const XSession& x, const std::string& program) {
    ::Display* d = XOpenDisplay(x.display_name().c_str());
    if (!d) return -1;
    const auto start = Clock::now();
    WindowProgram p(x, program, {});
    const auto deadline = start + std::chrono::seconds(20);
    double ms = -1;
    while (Clock::now() < deadline && ms < 0) {
        // Searched anew each time: the window of the run before may still be going away.
        const Window w = find_window(d, "SCRIVO Printers");
        XWindowAttributes a{};
        if (w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            const int scale =
                std::max(1, std::min(a.width / vga::PICTURE_WIDTH, a.height / vga::PICTURE_HEIGHT));
            const int left = (a.width - vga::PICTURE_WIDTH * scale) / 2;
            const int top = (a.height - vga::PICTURE_HEIGHT * scale) / 2;
            // A pixel of the reverse bar's first blank, on the status line.
            const int px = left + 4 * scale, py = top + (23 * vga::CELL_HEIGHT + 8) * scale;
            if (XImage* image = XGetImage(d, w, px, py, 1, 1, AllPlanes, ZPixmap)) {
                if ((XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xAAAAAA) {
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                }
                XDestroyImage(image);
            }
        }
        if (ms < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    XCloseDisplay(d);
    return ms;
}

// The list screen after start-up and `downs` Down keys, as the renderer
// draws it from the in-memory display.
vga::Picture list_picture(int downs) {
    MemoryDisplay display;
    ScriptedKeys keys;
    for (int i = 0; i < downs; ++i) keys.press(pc::down);
    FakeClock clock;
    Program program(display, keys, clock, builtin_printer_table());
    try {
        run_program(program);
    } catch (const ScriptExhausted&) {
    }
    vga::Picture p;
    vga::render(display.cells, {display.cursor_row, display.cursor_column, true}, vga::Look::colour, {}, p);
    return p;
}

struct Run {
    double us_per_key = -1;
    double idle_cpu_s = -1;
    long peak = -1;
};

Run measure(const XSession& x, const std::string& program, bool blinking) {
    setenv("SCRIVO_WINDOW_NO_BLINK", blinking ? "0" : "1", 1);
    WindowProgram p(x, program, {});
    Run r;
    if (!p.wait_for_window()) return r;
    const vga::Picture pictures[2] = {list_picture(0), list_picture(1)};
    if (!p.wait_for_picture(pictures[0], -1, -1)) return r;
    // Down and Up in turn, each key's picture shown before the next key is
    // typed, so that every key costs a whole frame.
    const long long before_keys = cpu_ns(p.pid());
    for (int i = 0; i < KEYS; ++i) {
        x.xdotool(i % 2 ? "key Up" : "key Down");
        if (!p.wait_for_picture(pictures[(i + 1) % 2], -1, -1)) return r;
    }
    const long long after_keys = cpu_ns(p.pid());
    r.us_per_key = (after_keys - before_keys) / 1000.0 / KEYS;
    const long long before_idle = cpu_ns(p.pid());
    std::this_thread::sleep_for(std::chrono::seconds(IDLE_SECONDS));
    r.idle_cpu_s = (cpu_ns(p.pid()) - before_idle) / 1e9;
    r.peak = peak_kib(p.pid());
    x.xdotool("key F7");
    p.wait_for_exit();
    return r;
}

double render_us() {
    vga::Picture p;
    std::vector<double> times;
    CellRows cells{};
    for (int i = 0; i < RENDER_RUNS; ++i) {
        const auto t = Clock::now();
        vga::render(cells, {23, 24, true}, vga::Look::colour, {true, i % 2 == 0}, p);
        if (i > 0) times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace
}  // namespace scrivo::bench

int main() {
    using namespace scrivo::bench;
    const std::string program = SCRIVO_WINDOW_PROGRAM;
    std::printf("\nThe window program on Xvfb (1600x1000, so the window is 1440x800, scale 2):\n");
    scrivo::xvfb::XSession x;
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) starts.push_back(exec_to_first_frame(x, program));
    std::sort(starts.begin(), starts.end());
    std::printf("  exec to first frame shown: %.0f ms (median of 5; %.0f to %.0f)\n", starts[2], starts[0],
                starts[4]);
    const Run blinking = measure(x, program, true);
    const Run still = measure(x, program, false);
    std::printf(
        "  CPU per key (Down/Up on the list; translate, draw, render, present): %.0f us "
        "(%.0f us counting the blink frames while waiting for the next key)\n",
        still.us_per_key, blinking.us_per_key);
    std::printf("  idle CPU over %d s on the list, cursor blinking: %.3f s\n", IDLE_SECONDS,
                blinking.idle_cpu_s);
    std::printf("  idle CPU over %d s on the list, blinking held still: %.3f s\n", IDLE_SECONDS,
                still.idle_cpu_s);
    std::printf("  peak resident memory: %.1f MiB\n", blinking.peak / 1024.0);
    std::printf("  the renderer alone, whole 720x400 picture: %.0f us (median of %d)\n", render_us(),
                RENDER_RUNS - 1);
    return 0;
}
