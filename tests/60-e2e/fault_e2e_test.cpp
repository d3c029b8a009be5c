// The real program in a tmux pane under abuse: the terminal closing under
// it, a flood of random bytes, a burst of resizes while keys arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux_session.h"

namespace scrivo {
namespace {

using testing::TmuxSession;

constexpr const char* MENU = "0 Exit; 1 Help; 2 Look: 2";
constexpr const char* TITLE = "                                SCRIVO Printers";

bool menu_shown(const TmuxSession& s) { return s.line(23) == MENU; }

// The pane's rows with their attributes, less the style changes at the end of
// a row, which show nothing: tmux reports them for blanks written, not for
// blanks never written, and the two look the same.
std::vector<std::string> visible_rows(const TmuxSession& s) {
    std::vector<std::string> rows = s.lines_with_attributes();
    for (std::string& row : rows) {
        for (;;) {
            const std::size_t sgr = row.rfind("\x1b[");
            if (sgr == std::string::npos || row.back() != 'm' ||
                row.find_first_not_of("0123456789;", sgr + 2) != row.size() - 1) {
                break;
            }
            row.erase(sgr);
        }
    }
    return rows;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Bytes the process has read so far (its terminal input and its event pipe).
long bytes_read(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string name; io >> name;) {
        long value = 0;
        io >> value;
        if (name == "rchar:") return value;
    }
    return -1;
}

TEST(ProgramFaultsInTmux, TheTerminalClosingEndsItWithTheHangUpStatus) {
    // With hang-ups ignored (as under nohup) no signal comes: the program
    // must see the end of its input, end with 129 and not spin on it.
    const std::string status_file = ::testing::TempDir() + "scrivo-e2e-closed-status";
    std::remove(status_file.c_str());
    const std::string command =
        "sh -c 'trap \"\" HUP; " + std::string(SCRIVO_PROGRAM) + "; echo $? > " + status_file + "'";
    TmuxSession s(command);
    ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); })) << s.screen();
    s.tmux({"kill-server"});
    std::string status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((status = file_text(status_file)).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, "129\n");
    std::remove(status_file.c_str());
}

// Brings the program back to its list screen from wherever random keys left
// it: F7 ends a search, leaves a printer's screen and ends help, each one step.
void back_to_the_list(const TmuxSession& s) {
    for (int step = 0; step < 4 && !menu_shown(s); ++step) {
        const std::string status = s.line(23);
        s.send_keys({"F7"});
        ASSERT_TRUE(s.wait_until([&] { return s.line(23) != status; })) << s.screen();
    }
    ASSERT_TRUE(menu_shown(s)) << s.screen();
}

TEST(ProgramFaultsInTmux, AMebibyteOfRandomBytesThenZeroEndsNormally) {
    // Random bytes, less those that could end the program by themselves: the
    // digit 0 and keypad 0 (ESC O p), Alt-= and Alt-+ (ESC = / ESC +), F7
    // (ESC [ 1 8 ~), the kitty and modifyOtherKeys forms of 0 (48), and
    // Ctrl-C, the interrupt.
    std::mt19937 random(20240607);
    std::string bytes(1 << 20, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xFF);
        if (b == '0' || b == '8') b = '9';
        if (b == '=' || b == '+') b = '-';
        if (b == 'p') b = 'q';
        if (b == '\x03') b = '\x04';
    }
    const std::string path = ::testing::TempDir() + "scrivo-e2e-random-bytes";
    std::ofstream(path, std::ios::binary) << bytes;

    TmuxSession s(SCRIVO_PROGRAM);
    ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); })) << s.screen();
    const pid_t pid = s.command_pid();
    const long read_before = bytes_read(pid);
    ASSERT_GE(read_before, 0) << "no /proc/<pid>/io";
    s.tmux({"load-buffer", "-b", "random", path});
    s.tmux({"paste-buffer", "-r", "-d", "-b", "random", "-t", "e2e"});  // -r: bytes as they are
    const long read_all = read_before + static_cast<long>(bytes.size());
    ASSERT_TRUE(s.wait_until([&] { return bytes_read(pid) >= read_all; }, std::chrono::seconds(30)))
        << "read " << bytes_read(pid) - read_before << " of " << bytes.size() << " bytes";
    // Settled: the screen no longer changes.
    std::string before;
    ASSERT_TRUE(s.wait_until([&] {
        const std::string now = s.screen();
        const bool same = now == before;
        before = now;
        return same;
    }));
    back_to_the_list(s);
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0) << s.screen();
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
    EXPECT_EQ(s.stty_after(), s.stty_before());
    std::remove(path.c_str());
}

TEST(ProgramFaultsInTmux, ABurstOfResizesWhileKeysArriveLeavesTheScreenWhole) {
    constexpr int KEYS = 100;
    // One tmux command line: resizes and keys interleaved as fast as tmux
    // delivers them, through sizes too small, larger, and back.
    const int widths[] = {80, 100, 60, 132, 79, 80};
    const int heights[] = {25, 30, 20, 43, 25, 24};
    std::vector<std::string> burst;
    for (int k = 0; k < KEYS; ++k) {
        const int i = k % std::size(widths);
        burst.insert(burst.end(), {"resize-window", "-t", "e2e", "-x", std::to_string(widths[i]), "-y",
                                   std::to_string(heights[i]), ";", "send-keys", "-t", "e2e", "Down", ";"});
    }
    burst.insert(burst.end(), {"resize-window", "-t", "e2e", "-x", "80", "-y", "25"});

    TmuxSession s(SCRIVO_PROGRAM);
    ASSERT_TRUE(s.wait_until([&] { return menu_shown(s); })) << s.screen();
    s.tmux(burst);

    // The same keys without resizes: the screen to compare with.
    TmuxSession calm(SCRIVO_PROGRAM);
    ASSERT_TRUE(calm.wait_until([&] { return menu_shown(calm); })) << calm.screen();
    calm.send_keys(std::vector<std::string>(KEYS, "Down"));

    const auto whole_and_alike = [&] {
        return s.line(0) == TITLE && menu_shown(s) && visible_rows(s) == visible_rows(calm) &&
               s.cursor() == calm.cursor();
    };
    EXPECT_TRUE(s.wait_until(whole_and_alike)) << "after the burst:\n"
                                               << s.screen() << "without it:\n"
                                               << calm.screen();
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
    EXPECT_EQ(s.stty_after(), s.stty_before());
}

}  // namespace
}  // namespace scrivo
