// The real window program on a virtual X server: real X key and mouse events
// from xdotool, Num Lock toggled on the server's keyboard, the window's pixels
// compared with what the renderer draws for the same input on the in-memory
// display, from the start to Exit; full screen under a window manager.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/printer_names.h"
#include "tests/45-vga/golden_picture.h"
#include "tests/46-window/fitted_picture.h"
#include "tests/support/harness.h"
#include "tools/png.h"
#include "tools/x_session.h"

namespace scrivo {
namespace {

using testing::Harness;
using xvfb::ScreenSetup;
using xvfb::WindowProgram;
using xvfb::XSession;

// What the program shows after these PC key presses: the in-memory display's
// cells through the renderer, and the cursor's cell (which blinks).
struct Expected {
    vga::Picture picture;
    int cursor_row;
    int cursor_column;
};

Expected expected_after(const std::vector<KeyPress>& keys, vga::Look look = vga::Look::colour) {
    Harness h;
    for (KeyPress k : keys) h.keys.press(k);
    EXPECT_FALSE(h.run()) << "the program waits for a key";
    Expected e{{}, h.display.cursor_row, h.display.cursor_column};
    vga::render(h.display.cells, {e.cursor_row, e.cursor_column, true}, look, {}, e.picture);
    return e;
}

// One step of the session: what xdotool does, and the key presses the
// program must receive from it (the grey keys as the KeyCodes they must give,
// so that the in-memory run needs no Num Lock of its own).
struct Step {
    const char* name;
    std::string xdotool;
    std::vector<KeyPress> presses;
    std::optional<bool> num_lock = std::nullopt;  // the server's Num Lock after the step, where it matters
};

constexpr KeyPress screen_up{0x00, 0x85};    // gives KEY_SCREEN_UP whatever the shift state
constexpr KeyPress screen_down{0x00, 0x86};  // gives KEY_SCREEN_DOWN

TEST(WindowProgram, FromStartToExitWithRealKeysAndNumLockToggled) {
    XSession x;
    ASSERT_FALSE(x.num_lock()) << "a fresh server starts with Num Lock off";
    WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {});
    ASSERT_TRUE(p.wait_for_window());

    // clang-format off
    const Step steps[] = {
        {"the list after the banner", "", {}},
        {"grey plus, Num Lock off: next screen", "key KP_Add", {screen_down}, false},
        {"grey minus, Num Lock off: previous screen", "key KP_Subtract", {screen_up}},
        {"grey plus, Num Lock on: a search for +", "key Num_Lock key KP_Add", {pc::key('+')}, true},
        {"F1 cancels the search", "key F1", {pc::f1}},
        {"Shift with grey minus, Num Lock on: previous screen", "key shift+KP_Subtract", {screen_up}, true},
        {"keypad 2 with Num Lock off is Down", "key Num_Lock key KP_Down key Num_Lock", {pc::down}, true},
        // From here on xdotool may change Num Lock to type keypad keys with Alt held; nothing below depends on it.
        {"Alt with keypad 6 5 composes A", "keydown Alt_L key KP_6 key KP_5 keyup Alt_L", {pc::alt_keypad('A')}},
        {"Alt with keypad 263: 7 (modulo 256), which the search echoes as a beep",
         "keydown Alt_L key KP_2 key KP_6 key KP_3 keyup Alt_L", {pc::alt_keypad(0x07)}},
        {"Esc is ignored by the search", "key Escape", {pc::esc}},
        {"a search typed, Enter opens the printer", "key F1 type alps", {pc::f1, pc::key('a'), pc::key('l'),
                                                                           pc::key('p'), pc::key('s')}},
        {"Enter", "key Return", {pc::enter}},
        {"F3: help", "key F3", {pc::f3}},
        {"n: back to the printer", "key n", {pc::key('n')}},
        {"0: back to the list", "key 0", {pc::key('0')}},
    };
    // clang-format on
    std::vector<KeyPress> so_far;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (!s.xdotool.empty()) {
            ASSERT_TRUE(x.xdotool(s.xdotool));
        }
        if (s.num_lock) {
            EXPECT_EQ(x.num_lock(), *s.num_lock);
        }
        so_far.insert(so_far.end(), s.presses.begin(), s.presses.end());
        const Expected e = expected_after(so_far);
        vga::Picture seen;
        if (!p.wait_for_picture(e.picture, e.cursor_row, e.cursor_column, &seen)) {
            ADD_FAILURE() << testing::matches_golden_picture(seen, "e2e_window_seen").message()
                          << "\n(expected: "
                          << testing::matches_golden_picture(e.picture, "e2e_window_expected").message()
                          << ")";
            return;
        }
    }
    ASSERT_TRUE(x.xdotool("key F7"));
    EXPECT_EQ(p.wait_for_exit(), 0);
}

TEST(WindowProgram, BetaTypedOnTheListSearchesAsSharpSDoes) {
    XSession x;
    ASSERT_TRUE(x.bind_spare_keycodes({"ssharp", "Greek_beta"}));
    WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {});
    ASSERT_TRUE(p.wait_for_window());
    // Both are code page 437's 0xE1, typed from no key of the PC keyboard.
    const KeyPress sharp_s{0xE1, NATIONAL_KEY_SCAN};
    for (const char* typed : {"ssharp", "Greek_beta"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(x.xdotool(std::string("key ") + typed));
        const Expected e = expected_after({sharp_s});
        vga::Picture seen;
        EXPECT_TRUE(p.wait_for_picture(e.picture, e.cursor_row, e.cursor_column, &seen))
            << testing::matches_golden_picture(seen, "e2e_window_typed_text").message();
        ASSERT_TRUE(x.xdotool("key F1"));  // ends the search; the selection stays where it was
    }
    ASSERT_TRUE(x.xdotool("key F7"));
    EXPECT_EQ(p.wait_for_exit(), 0);
}

TEST(WindowProgram, ClosingTheWindowEndsTheProgramWithStatusZeroInEitherLook) {
    XSession x;
    struct Case {
        std::vector<std::string> arguments;
        vga::Look look;
    };
    const Case cases[] = {{{}, vga::Look::colour}, {{"--mono"}, vga::Look::mono}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "colour" : "mono");
        WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, c.arguments);
        ASSERT_TRUE(p.wait_for_window());
        // Help page 3 underlines a title: blue in colour, underlined in monochrome.
        ASSERT_TRUE(x.xdotool("key 1 y y"));
        const Expected page = expected_after({pc::key('1'), pc::key('y'), pc::key('y')}, c.look);
        EXPECT_TRUE(p.wait_for_picture(page.picture, page.cursor_row, page.cursor_column));
        ASSERT_TRUE(p.close_window());
        EXPECT_EQ(p.wait_for_exit(), 0);
    }
}

TEST(WindowProgram, SignalsEndItAsTheyEndTheTerminalProgramAndALostWindowWithOneLine) {
    XSession x;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {});
        ASSERT_TRUE(p.wait_for_window());
        kill(p.pid(), signal);
        EXPECT_EQ(p.wait_for_exit(), 128 + signal) << "ended by the signal, after closing the window";
    }

    // Another program destroys the window: one line and status 1, not the X library's dump.
    const std::string err_file = ::testing::TempDir() + "scrivo-window-lost-" + std::to_string(getpid());
    WindowProgram p(x, "/bin/sh",
                    {"-c", std::string("exec '") + SCRIVO_WINDOW_PROGRAM + "' 2>'" + err_file + "'"});
    ASSERT_TRUE(p.wait_for_window());
    ASSERT_TRUE(x.xdotool("windowclose " + std::to_string(p.window())));
    EXPECT_EQ(p.wait_for_exit(), 1);
    std::string err;
    if (FILE* f = std::fopen(err_file.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, f)) err += buffer;
        std::fclose(f);
    }
    std::remove(err_file.c_str());
    EXPECT_EQ(err.rfind("scrivo-printers-window: the window is gone: another program destroyed it (", 0), 0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(WindowProgram, ANameOpensThatPrinterAndTheTitleFollowsThePrinterShown) {
    XSession x;
    WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {"epson fx 80"});
    ASSERT_TRUE(p.wait_for_window());
    const auto title_becomes = [&](const std::string& wanted) {
        for (int i = 0; i < 200 && p.title() != wanted; ++i) usleep(50'000);
        return p.title();
    };
    EXPECT_EQ(title_becomes("Epson FX-80 - SCRIVO Printers"), "Epson FX-80 - SCRIVO Printers");
    ASSERT_TRUE(x.xdotool("key Down"));
    EXPECT_EQ(title_becomes("Epson FX-85 - SCRIVO Printers"), "Epson FX-85 - SCRIVO Printers");
    ASSERT_TRUE(x.xdotool("key 0"));
    EXPECT_EQ(title_becomes("SCRIVO Printers"), "SCRIVO Printers");
    ASSERT_TRUE(x.xdotool("key F7"));
    EXPECT_EQ(p.wait_for_exit(), 0);
}

// The in-memory keyboard of an expected run. The window's clicks come after
// the banner, so the banner's drop of the clicks made during it drops none
// of the script's.
class AfterTheBanner final : public KeySource {
public:
    std::optional<KeyPress> peek() override { return script.peek(); }
    KeyPress take() override { return script.take(); }
    std::optional<PointerEvent> take_pointer() override { return script.take_pointer(); }
    void drop_pointer_events() override {}
    ShiftState shift_state() override { return script.shift_state(); }
    void wait_for_key() override { script.wait_for_key(); }

    ScriptedKeys script;
};

// The title the window gives itself for what the program shows.
class TitleOf final : public ScreenWatcher {
public:
    void showing(Showing screen, int printer) override {
        title = screen == Showing::printer
                    ? printer_name(builtin_printer_table(), printer) + " - SCRIVO Printers"
                    : "SCRIVO Printers";
    }
    std::string title = "SCRIVO Printers";
};

using Input = std::function<void(ScriptedKeys&)>;

struct ExpectedWithTitle {
    Expected screen;
    std::string title;
};

// What the program shows, and the window's title, after this input.
ExpectedWithTitle expected_after_input(const std::vector<Input>& inputs) {
    MemoryDisplay display;
    AfterTheBanner keys;
    FakeClock clock{12 * 3600 * 100};
    Program program(display, keys, clock, builtin_printer_table());
    TitleOf title;
    program.watcher = &title;
    for (const Input& input : inputs) input(keys.script);
    try {
        run_program(program);
        ADD_FAILURE() << "the program ended";
    } catch (const ScriptExhausted&) {
    }
    ExpectedWithTitle e{{{}, display.cursor_row, display.cursor_column}, title.title};
    vga::render(display.cells, {e.screen.cursor_row, e.screen.cursor_column, true}, vga::Look::colour, {},
                e.screen.picture);
    return e;
}

// Where xdotool puts the mouse over the middle of a cell, or a point of the window.
std::string mouse_at(const WindowProgram& p, const vga::PictureFit& fit, int row, int column) {
    const int x = fit.x + (2 * column + 1) * fit.width / (2 * SCREEN_COLUMNS);
    const int y = fit.y + (2 * row + 1) * fit.height / (2 * SCREEN_ROWS);
    return "mousemove --window " + std::to_string(p.window()) + " " + std::to_string(x) + " " +
           std::to_string(y);
}
std::string mouse_at_point(const WindowProgram& p, int x, int y) {
    return "mousemove --window " + std::to_string(p.window()) + " " + std::to_string(x) + " " +
           std::to_string(y);
}

Input click(int row, int column) {
    return [=](ScriptedKeys& k) { k.click(row, column); };
}
Input double_click(int row, int column) {
    return [=](ScriptedKeys& k) { k.double_click(row, column); };
}
Input wheel(int row, int column, PointerAction notch) {
    return [=](ScriptedKeys& k) { k.wheel(row, column, notch); };
}
Input lone(PointerAction action, int row, int column) {
    return [=](ScriptedKeys& k) {
        k.queue.push_back(
            PointerEvent{action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
    };
}

TEST(WindowProgram, ClicksAndTheWheelReachTheCellUnderThemAndTheBorderIsNoCells) {
    XSession x;
    WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {});
    ASSERT_TRUE(p.wait_for_window());
    // Wider and taller than twice the picture: the picture stays twice as large, with a black border.
    ASSERT_TRUE(x.xdotool("windowsize --sync " + std::to_string(p.window()) + " 1500 900"));
    ASSERT_TRUE(p.wait_for_size(1500, 900));
    const vga::PictureFit fit = vga::fit_picture(1500, 900);
    ASSERT_TRUE(fit.whole && fit.x == 30 && fit.y == 50) << "a border at every side";

    struct PointerStep {
        const char* name;
        std::string xdotool;
        Input input;  // what the program must receive
    };
    // Left of the name at (3, 41), where a click that missed the border's width would select a name.
    const std::string border = mouse_at_point(p, 10, fit.y + 3 * 32 + 16);
    // clang-format off
    const PointerStep steps[] = {
        {"the list after the banner", "", [](ScriptedKeys&) {}},
        {"a click on the border is nothing", border + " click 1", [](ScriptedKeys&) {}},
        {"pressed on the border, released on a name: a lone release",
         border + " mousedown 1 " + mouse_at(p, fit, 3, 41) + " mouseup 1", lone(PointerAction::release, 3, 41)},
        {"a click on a name selects it", mouse_at(p, fit, 3, 41) + " click 1", click(3, 41)},
        {"a second click, later than a double click, opens it", "sleep 0.7 click 1", click(3, 41)},
        {"the wheel towards the user: the next printer", mouse_at(p, fit, 12, 40) + " click 5",
         wheel(12, 40, PointerAction::wheel_down)},
        {"the wheel over the border is nothing", border + " click 5", [](ScriptedKeys&) {}},
        {"0 Exit clicked: back to the list", mouse_at(p, fit, 23, 2) + " click 1", click(23, 2)},
        {"the wheel away from the user: up a row", mouse_at(p, fit, 12, 40) + " click 4",
         wheel(12, 40, PointerAction::wheel_up)},
        {"a double click on a name opens it", mouse_at(p, fit, 6, 10) + " click --repeat 2 --delay 80 1",
         double_click(6, 10)},
    };
    // clang-format on
    std::vector<Input> so_far;
    for (const PointerStep& s : steps) {
        SCOPED_TRACE(s.name);
        if (!s.xdotool.empty()) {
            ASSERT_TRUE(x.xdotool(s.xdotool));
        }
        so_far.push_back(s.input);
        const ExpectedWithTitle e = expected_after_input(so_far);
        vga::Picture seen;
        if (!p.wait_for_picture(e.screen.picture, e.screen.cursor_row, e.screen.cursor_column, &seen)) {
            ADD_FAILURE()
                << testing::matches_golden_picture(seen, "e2e_window_pointer_seen").message()
                << "\n(expected: "
                << testing::matches_golden_picture(e.screen.picture, "e2e_window_pointer_expected").message()
                << ")";
            return;
        }
        EXPECT_EQ(p.title(), e.title);
    }
    EXPECT_NE(p.title(), "SCRIVO Printers") << "the double click opened a printer";
    ASSERT_TRUE(x.xdotool("key 0 F7"));
    EXPECT_EQ(p.wait_for_exit(), 0);
}

// Waits until the window, filling the screen, shows the expected screen as
// fitted_picture.h says; on a time-out writes what it showed beside the
// golden pictures as <name>.observed.png.
::testing::AssertionResult fills_with(const WindowProgram& p, const Expected& e, const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    testing::FittedPictureCheck check;
    xvfb::WindowImage last;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto seen = p.image()) {
            last = *seen;
            check = testing::check_fitted_picture(
                e.picture, vga::fit_picture(seen->width, seen->height), seen->width, seen->height,
                [&](int x, int y) { return seen->at(x, y); }, e.cursor_row, e.cursor_column);
            if (check.right()) return ::testing::AssertionSuccess();
        }
        usleep(50'000);
    }
    const std::string file = std::string(SCRIVO_GOLDEN_DIR) + "/vga/" + name + ".observed.png";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        const std::string png = png::encode({last.width, last.height, last.pixels});
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    return ::testing::AssertionFailure() << check << " (the window's pixels: " << file << ")";
}

TEST(WindowProgram, AltWithEnterTogglesFullScreenAndThePictureFillsTheScreenSharp) {
#ifndef SCRIVO_HAVE_WINDOW_MANAGER
    GTEST_SKIP() << "evilwm is not installed (tools/install-deps test installs it)";
#endif
    // A small laptop's screen: no whole multiple is close to its width, so the picture is filtered.
    constexpr int SCREEN_WIDTH = 1366, SCREEN_HEIGHT = 768;
    XSession x(ScreenSetup{SCREEN_WIDTH, SCREEN_HEIGHT, true});
    WindowProgram p(x, SCRIVO_WINDOW_PROGRAM, {});
    ASSERT_TRUE(p.wait_for_window());
    ASSERT_FALSE(vga::fit_picture(SCREEN_WIDTH, SCREEN_HEIGHT).whole);
    // Twice the picture does not fit in the screen: it opens at its own size.
    ASSERT_TRUE(p.wait_for_size(vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT));
    const Expected list = expected_after({});
    ASSERT_TRUE(p.wait_for_picture(list.picture, list.cursor_row, list.cursor_column));

    ASSERT_TRUE(x.xdotool("key alt+Return"));
    ASSERT_TRUE(p.wait_for_size(SCREEN_WIDTH, SCREEN_HEIGHT)) << "full screen";
    EXPECT_TRUE(fills_with(p, list, "e2e_window_full_screen"));

    // Alt with the keypad's Enter is the program's (which ignores it); Down shows that both came through.
    ASSERT_TRUE(x.xdotool("key alt+KP_Enter key Down"));
    const Expected down = expected_after({pc::press(pc_key::keypad_enter, pc::ALT), pc::down});
    EXPECT_TRUE(fills_with(p, down, "e2e_window_full_screen_down"));
    EXPECT_EQ(p.size(), std::pair(SCREEN_WIDTH, SCREEN_HEIGHT)) << "still full screen";

    ASSERT_TRUE(x.xdotool("key alt+Return"));
    ASSERT_TRUE(p.wait_for_size(vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT)) << "back to the window's size";
    EXPECT_TRUE(p.wait_for_picture(down.picture, down.cursor_row, down.cursor_column));
    ASSERT_TRUE(x.xdotool("key F7"));
    EXPECT_EQ(p.wait_for_exit(), 0);
}

// Runs a shell command line with standard error captured into `err`; its exit status.
int run_capturing_stderr(const std::string& command, std::string& err) {
    FILE* out = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!out) return -1;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) err += buffer;
    const int status = pclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowProgram, WithoutADisplayItEndsAtOnceAndSaysWhichAndWhatToDo) {
    struct Case {
        const char* environment;
        const char* says;
    };
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY", "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"env -u WAYLAND_DISPLAY DISPLAY=:987", "cannot open the display ':987' (DISPLAY)"},
        {"env -u WAYLAND_DISPLAY DISPLAY=nonsense", "cannot open the display 'nonsense' (DISPLAY)"},
        {"env -u WAYLAND_DISPLAY DISPLAY=\"$(printf '\\033]0;x\\007')\"",
         "cannot open the display $'\\033'']0;x'$'\\007' (DISPLAY)"},
        {"env DISPLAY= SDL_VIDEODRIVER=bogus", "with the video driver 'bogus' (SDL_VIDEODRIVER)"},
    };
    for (const char* program : {SCRIVO_WINDOW_PROGRAM, SCRIVO_KEYS_WINDOW_PROGRAM}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + " with " + c.environment);
            std::string err;
            // A program that runs on unseen is stopped by timeout, and fails here.
            EXPECT_EQ(run_capturing_stderr(std::string("timeout 20 ") + c.environment + " " + program, err),
                      1);
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            EXPECT_NE(err.find("; run it on a desktop, or use scrivo-printers in a terminal\n"),
                      std::string::npos);
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
            EXPECT_EQ(err.find('\033'), std::string::npos) << "no escape byte reaches the terminal";
        }
    }
}

}  // namespace
}  // namespace scrivo
