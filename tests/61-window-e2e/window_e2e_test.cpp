// The real window program on a virtual X server: real X key events from
// xdotool, Num Lock toggled on the server's keyboard, the window's pixels
// compared with what the renderer draws for the same keys on the in-memory
// display, from the start to Exit.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/45-vga/golden_picture.h"
#include "tests/support/harness.h"
#include "tools/x_session.h"

namespace scrivo {
namespace {

using testing::Harness;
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
