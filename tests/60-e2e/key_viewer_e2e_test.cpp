// The key viewer in a tmux pane: the KeyCodes of the keys tmux sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace scrivo {
namespace {

using testing::TmuxSession;

TEST(KeyViewerInTmux, ShowsTheKeyCodesOfTheNamedKeys) {
    // clang-format off
    const struct {
        const char* tmux_key;
        const char* shown;
    } keys[] = {
        {"Up", "KEY_UP 0x17"},           {"Down", "KEY_DOWN 0x1A"},
        {"Left", "KEY_LEFT 0x19"},       {"Right", "KEY_RIGHT 0x18"},
        {"Home", "KEY_HOME 0x08"},       {"End", "KEY_END 0x81"},
        {"PPage", "KEY_PAGE_UP 0xFA"},   {"NPage", "KEY_PAGE_DOWN 0xFB"},
        {"Enter", "KEY_ENTER 0x0A"},     {"BSpace", "KEY_RUBOUT 0x7F"},
        {"Tab", "KEY_TAB 0x09"},         {"Escape", "0x1B"},
        {"F1", "KEY_CANCEL 0xAA"},       {"F3", "KEY_HELP 0x82"},
        {"F7", "KEY_EXIT 0xEB"},         {"M-1", "KEY_CANCEL 0xAA"},
        {"M-=", "KEY_EXIT 0xEB"},        {"C-h", "KEY_HOME 0x08"},
        {"C-j", "KEY_ENTER 0x0A"},       {"C-w", "KEY_UP 0x17"},
        {"C-x", "KEY_RIGHT 0x18"},       {"C-y", "KEY_LEFT 0x19"},
        {"C-z", "KEY_DOWN 0x1A"},        {"KP-", "KEY_SCREEN_UP 0xAD"},
        {"KP+", "KEY_SCREEN_DOWN 0xAB"}, {"KPEnter", "KEY_ENTER 0x0A"},
        {"e", "'e' 0x65"},
    };
    // clang-format on
    // As a job of its own, as a shell runs it, so that Ctrl-C reaches it alone.
    TmuxSession s(SCRIVO_KEY_VIEWER, {.job_control = true});
    ASSERT_TRUE(s.wait_for_text("Press Ctrl-C to quit.")) << s.screen();
    int number = 0;
    for (const auto& k : keys) {
        s.send_keys({k.tmux_key});
        const std::string label = "#" + std::to_string(++number) + " ";
        std::string line;
        ASSERT_TRUE(s.wait_until([&] {
            for (const std::string& l : s.lines()) {
                if (l.starts_with(label)) line = l;
            }
            return !line.empty();
        })) << k.tmux_key
            << "\n"
            << s.screen();
        EXPECT_NE(line.find(k.shown), std::string::npos) << k.tmux_key << ": " << line;
    }
    // Press 100 and on: the number never runs into the bytes.
    const std::vector<std::string> more(120 - number, "x");
    s.send_keys(more);
    ASSERT_TRUE(s.wait_for_text("#120 ")) << s.screen();
    for (const std::string& l : s.lines()) {
        if (l.starts_with("#1")) {
            EXPECT_TRUE(l.starts_with("#1" + l.substr(2, 2) + " 78 ")) << l;
        }
    }
    s.send_keys({"C-c"});
    EXPECT_EQ(s.wait_for_exit(), 130) << "ended as by the interrupt";
    EXPECT_EQ(s.stty_after(), s.stty_before());
}

TEST(KeyViewerInTmux, EveryLineFitsIn80Columns) {
    // In a wider pane, so that a longer line would show whole; a TERM of
    // each family, the longest family name among them.
    for (const char* term : {"xterm-256color", "rxvt-unicode-256color", "linux"}) {
        SCOPED_TRACE(term);
        TmuxSession s(SCRIVO_KEY_VIEWER, {.width = 120, .environment = {{"TERM", term}}});
        ASSERT_TRUE(s.wait_for_text("Press Ctrl-C to quit.")) << s.screen();
        s.send_keys({"F7"});
        ASSERT_TRUE(s.wait_for_text("KEY_EXIT")) << s.screen();
        const std::string screen = s.screen();
        EXPECT_NE(screen.find("TERM='" + std::string(term) + "'"), std::string::npos) << screen;
        EXPECT_NE(screen.find("modifyOtherKeys o"), std::string::npos) << screen;
        for (const std::string& line : s.lines()) EXPECT_LE(line.size(), 80u) << line;
        s.send_keys({"C-c"});
        EXPECT_EQ(s.wait_for_exit(), 130);
    }
}

TEST(KeyViewerInTmux, WithMouseItShowsWhatEachReportMakes) {
    TmuxSession s(std::string(SCRIVO_KEY_VIEWER) + " --mouse", {.job_control = true});
    ASSERT_TRUE(s.wait_for_text("mouse reports on")) << s.screen();
    const auto modes = [&] {
        return s.tmux({"display-message", "-p", "-t", "e2e", "#{mouse_standard_flag}#{mouse_sgr_flag}"});
    };
    EXPECT_EQ(modes(), "11\n");
    // A click at row 3, column 41 (counted from 0; the report counts from 1),
    // a wheel notch, and the right button, which the program ignores.
    const std::string reports = "\x1b[<0;42;4M\x1b[<0;42;4m\x1b[<64;1;1M\x1b[<2;5;5M";
    std::vector<std::string> hex = {"send-keys", "-t", "e2e", "-H"};
    for (unsigned char b : reports) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", b);
        hex.emplace_back(h);
    }
    s.tmux(hex);
    ASSERT_TRUE(s.wait_for_text("no key press")) << s.screen();
    const std::string screen = s.screen();
    std::size_t at = 0;
    for (const char* shown : {"press row 3 column 41", "release row 3 column 41", "click row 3 column 41",
                              "wheel up row 0 column 0"}) {
        at = screen.find(shown, at);
        EXPECT_NE(at, std::string::npos) << shown << " in order\n" << screen;
    }
    for (const std::string& line : s.lines()) EXPECT_LE(line.size(), 80u) << line;
    s.send_keys({"C-c"});
    EXPECT_EQ(s.wait_for_exit(), 130);
    EXPECT_EQ(modes(), "00\n") << "the reports off again";
}

}  // namespace
}  // namespace scrivo
