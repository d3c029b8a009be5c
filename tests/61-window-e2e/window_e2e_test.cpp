// The real window program on a virtual X server: real X key events from
// xdotool, Num Lock toggled on the server's keyboard, the window's pixels
// compared with what the renderer draws for the same keys on the in-memory
// display, from the start to Exit.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace scrivo
