// The real program in a tmux pane: start-up, exit, signals, sizes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace scrivo {
namespace {

using testing::TmuxSession;

constexpr const char* MENU = "0 Exit; 1 Help; 2 Look: 2";

bool menu_shown(const TmuxSession& s) { return s.line(23) == MENU; }

// Starts the program and waits for its list screen.
void start_list_screen(const TmuxSession& s) {
    ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); })) << s.screen();
}

TEST(ProgramInTmux, BannerThenTitleBarAndMenuWithTheCursorOnTheDefaultAnswer) {
    TmuxSession s(SCRIVO_PROGRAM);
    // One snapshot of the banner's second, so that the checks see the same screen.
    std::vector<std::string> banner;
    ASSERT_TRUE(s.wait_until([&] {
        banner = s.lines_with_attributes();
        return banner.size() == 25 &&
               banner[23].find("how each printer handles fonts and features") != std::string::npos;
    })) << s.screen();
    EXPECT_TRUE(banner[23].starts_with("\x1b[7m")) << "the banner is in reverse video";
    for (int r = 0; r < 23; ++r) EXPECT_EQ(banner[r], "") << "row " << r << " during the banner";

    start_list_screen(s);
    EXPECT_EQ(s.line(0), std::string(32, ' ') + "SCRIVO Printers");
    EXPECT_TRUE(s.lines_with_attributes()[0].starts_with("\x1b[7m")) << "the title bar is in reverse video";
    const std::string menu = s.lines_with_attributes()[23];
    EXPECT_NE(menu.find("1m1"), std::string::npos) << "the digits are bold: " << menu;
    EXPECT_EQ(s.cursor(), std::make_pair(23, 24));
}

TEST(ProgramInTmux, ExitKeysEndWithStatusZeroAndTheShellScreenAndSettingsBack) {
    for (const char* exit_key : {"0", "F7", "M-="}) {
        SCOPED_TRACE(exit_key);
        TmuxSession s(SCRIVO_PROGRAM);
        start_list_screen(s);
        s.send_keys({exit_key});
        EXPECT_EQ(s.wait_for_exit(), 0);
        EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE) << "the shell's screen is back";
        EXPECT_EQ(s.stty_after(), s.stty_before());
    }
}

TEST(ProgramInTmux, EndingSignalsRestoreTheTerminal) {
    // No core files from SIGQUIT and SIGSEGV; the panes inherit the limit.
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV}) {
        SCOPED_TRACE(signal_number);
        TmuxSession s(SCRIVO_PROGRAM);
        start_list_screen(s);
        ASSERT_EQ(kill(s.command_pid(), signal_number), 0);
        EXPECT_EQ(s.wait_for_exit(), 128 + signal_number);
        EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
        EXPECT_EQ(s.stty_after(), s.stty_before());
    }
}

TEST(ProgramInTmux, AStopRestoresTheTerminalAndContinuingRepaints) {
    TmuxSession s(SCRIVO_PROGRAM, {.job_control = true});
    start_list_screen(s);
    const std::string before = s.stty_now();
    ASSERT_EQ(kill(s.command_pid(), SIGTSTP), 0);
    ASSERT_TRUE(s.wait_until([&] { return s.line(0) == TmuxSession::SHELL_LINE; })) << s.screen();
    EXPECT_EQ(s.stty_now(), s.stty_before());

    s.continue_in_foreground();
    start_list_screen(s);
    EXPECT_EQ(s.line(0), std::string(32, ' ') + "SCRIVO Printers");
    EXPECT_EQ(s.stty_now(), before) << "raw mode again";
    EXPECT_EQ(s.cursor(), std::make_pair(23, 24));
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
    EXPECT_EQ(s.stty_after(), s.stty_before());
}

// The pane's mouse modes as tmux keeps them: button reports (1000), with
// a button held (1002), every move (1003), the SGR form (1006).
std::string mouse_modes(const TmuxSession& s) {
    std::string modes =
        s.tmux({"display-message", "-p", "-t", "e2e",
                "#{mouse_standard_flag} #{mouse_button_flag} #{mouse_all_flag} #{mouse_sgr_flag}"});
    while (!modes.empty() && modes.back() == '\n') modes.pop_back();
    return modes;
}
constexpr const char* MOUSE_ON = "1 0 0 1";  // reports of presses, releases and the wheel, in SGR form
constexpr const char* MOUSE_OFF = "0 0 0 0";

TEST(ProgramInTmux, TheMouseReportsAreOnWhileItRunsAndOffOnEveryWayOut) {
    // A shell left with mouse reports on prints them as typed text.
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
    const struct {
        const char* name;
        int signal_number;  // 0: Exit
        int status;
    } ways_out[] = {
        {"Exit", 0, 0},
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"a crash", SIGSEGV, 128 + SIGSEGV},
    };
    for (const auto& way : ways_out) {
        SCOPED_TRACE(way.name);
        TmuxSession s(SCRIVO_PROGRAM);
        start_list_screen(s);
        EXPECT_EQ(mouse_modes(s), MOUSE_ON);
        if (way.signal_number == 0) {
            s.send_keys({"0"});
        } else {
            ASSERT_EQ(kill(s.command_pid(), way.signal_number), 0);
        }
        EXPECT_EQ(s.wait_for_exit(), way.status);
        EXPECT_EQ(mouse_modes(s), MOUSE_OFF);
    }
}

TEST(ProgramInTmux, AStopTurnsTheMouseReportsOffAndContinuingOnAgain) {
    TmuxSession s(SCRIVO_PROGRAM, {.job_control = true});
    start_list_screen(s);
    ASSERT_EQ(kill(s.command_pid(), SIGTSTP), 0);
    ASSERT_TRUE(s.wait_until([&] { return s.line(0) == TmuxSession::SHELL_LINE; })) << s.screen();
    EXPECT_EQ(mouse_modes(s), MOUSE_OFF);
    s.continue_in_foreground();
    start_list_screen(s);
    EXPECT_EQ(mouse_modes(s), MOUSE_ON);
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
}

TEST(ProgramInTmux, NoMouseLeavesTheMouseToTheTerminal) {
    TmuxSession s(std::string(SCRIVO_PROGRAM) + " --no-mouse");
    start_list_screen(s);
    EXPECT_EQ(mouse_modes(s), MOUSE_OFF) << "no mouse mode sent";
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
}

TEST(ProgramInTmux, ATooSmallPaneShowsANoticeAndIsRepaintedWhenLargeEnough) {
    TmuxSession s(SCRIVO_PROGRAM);
    start_list_screen(s);
    s.resize(60, 20);
    ASSERT_TRUE(s.wait_for_text("SCRIVO Printers needs at least 80x24 (now 60x20)")) << s.screen();
    s.resize(80, 25);
    start_list_screen(s);
    EXPECT_EQ(s.line(0), std::string(32, ' ') + "SCRIVO Printers");

    s.resize(70, 24);
    ASSERT_TRUE(s.wait_for_text("(now 70x24)")) << s.screen();
    s.send_keys({"0"});  // keys still work while the notice shows
    EXPECT_EQ(s.wait_for_exit(), 0);
}

TEST(ProgramInTmux, ANarrowPaneShowsTheWayOutAndCtrlCTakesIt) {
    TmuxSession s(SCRIVO_PROGRAM, {.width = 70, .height = 20, .job_control = true});
    ASSERT_TRUE(s.wait_until([&] {
        return s.line(0) == "SCRIVO Printers needs at least 80x24 (now 70x20). Enlarge the window," &&
               s.line(1) == "or press Ctrl-C to quit.";
    })) << s.screen();
    s.send_keys({"C-c"});
    EXPECT_EQ(s.wait_for_exit(), 130);
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
    EXPECT_EQ(s.stty_after(), s.stty_before());
}

TEST(ProgramInTmux, CtrlCEndsItAsTheInterruptWithTheShellScreenAndSettingsBack) {
    // As a job of its own, as a shell runs it, so that Ctrl-C reaches it alone.
    TmuxSession s(SCRIVO_PROGRAM, {.job_control = true});
    start_list_screen(s);
    s.send_keys({"C-c"});
    EXPECT_EQ(s.wait_for_exit(), 130);
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE) << "the shell's screen is back";
    EXPECT_EQ(s.stty_after(), s.stty_before());
}

TEST(ProgramInTmux, OnTheLinuxConsoleEveryWayOutLeavesTheScreenBlankAsExitDoes) {
    // TERM=linux in a pane without an alternate screen, as on the console,
    // which keeps whatever was drawn: the last screen must not stay above the
    // shell's prompt. The shell reports a job ended by SIGTERM or SIGHUP on
    // the first row, as it would on the console.
    const struct {
        const char* name;
        const char* key;    // typed, or
        int signal_number;  // sent
        int status;
        const char* shell_says;  // on the first row, or nothing
    } ways_out[] = {
        {"Exit", "0", 0, 0, nullptr},
        {"Ctrl-C", "C-c", 0, 128 + SIGINT, nullptr},
        {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM, "Terminated"},
        {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP, "Hangup"},
    };
    for (const auto& way : ways_out) {
        SCOPED_TRACE(way.name);
        TmuxSession s(SCRIVO_PROGRAM, {.environment = {{"TERM", "linux"}}, .alternate_screen = false});
        start_list_screen(s);
        if (way.key != nullptr) {
            s.send_keys({way.key});
        } else {
            ASSERT_EQ(kill(s.command_pid(), way.signal_number), 0);
        }
        EXPECT_EQ(s.wait_for_exit(), way.status);
        const std::vector<std::string> lines = s.lines();
        ASSERT_FALSE(lines.empty());
        if (way.shell_says == nullptr) {
            EXPECT_EQ(lines[0], "") << s.screen();
        } else {
            EXPECT_NE(lines[0].find(way.shell_says), std::string::npos) << s.screen();
        }
        EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end(), [](const std::string& l) {
            return l.empty();
        })) << s.screen();
        EXPECT_EQ(s.cursor(), std::make_pair(way.shell_says == nullptr ? 0 : 1, 0));
        EXPECT_EQ(s.stty_after(), s.stty_before());
    }
}

TEST(ProgramInTmux, WithoutAnInteractiveTerminalItRefusesAndTouchesNothing) {
    // Standard input not a terminal, standard output not either.
    const std::string out = ::testing::TempDir() + "scrivo-e2e-stdout";
    const std::string err = ::testing::TempDir() + "scrivo-e2e-stderr";
    const std::string command = std::string(SCRIVO_PROGRAM) + " </dev/null >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream out_file(out), err_file(err);
    std::stringstream out_text, err_text;
    out_text << out_file.rdbuf();
    err_text << err_file.rdbuf();
    const std::string message = err_text.str();
    std::remove(out.c_str());
    std::remove(err.c_str());
    EXPECT_EQ(out_text.str(), "") << "nothing on standard output";
    EXPECT_NE(message.find("needs an interactive terminal"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line: " << message;

    // In a terminal: input from /dev/null, output to a file, TERM=dumb or
    // unset. The message is the only thing on the pane.
    const struct {
        const char* name;
        std::string command;
        TmuxSession::Options options;
    } cases[] = {
        {"stdin not a terminal", std::string(SCRIVO_PROGRAM) + " </dev/null", {}},
        {"stdout to a file", std::string(SCRIVO_PROGRAM) + " >" + out, {}},
        {"TERM=dumb", SCRIVO_PROGRAM, {.environment = {{"TERM", "dumb"}}}},
        {"TERM empty", SCRIVO_PROGRAM, {.environment = {{"TERM", ""}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(out, std::ios::trunc).close();
        TmuxSession s(c.command, c.options);
        EXPECT_EQ(s.wait_for_exit(), 2);
        // The shell's line, the message (wrapped onto a second row at most), nothing else.
        const std::vector<std::string> lines = s.lines();
        ASSERT_EQ(lines.size(), 25u);
        EXPECT_EQ(lines[0], TmuxSession::SHELL_LINE) << "no alternate screen";
        EXPECT_TRUE(lines[1].starts_with("scrivo-printers: needs an interactive terminal")) << s.screen();
        for (int r = 3; r < 25; ++r) EXPECT_EQ(lines[r], "") << "row " << r << "\n" << s.screen();
        EXPECT_EQ(s.stty_after(), s.stty_before());
        std::ifstream written(out);
        EXPECT_EQ(written.peek(), std::ifstream::traits_type::eof()) << "nothing on standard output";
    }
}

}  // namespace
}  // namespace scrivo
