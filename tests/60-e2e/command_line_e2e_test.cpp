// The command line of the installed programs, the window programs and the
// table dump: --help and --version answer without a terminal (the window
// programs without a display), anything else is refused before the terminal
// is touched or a window opened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string read_all(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a shell command line with standard input from /dev/null and both
// outputs captured (unless the command line redirects them itself).
Outcome run(const std::string& command) {
    // ctest runs the tests of this file as processes side by side: each
    // process captures into files of its own.
    const std::string stem = ::testing::TempDir() + "scrivo-cli-" + std::to_string(getpid());
    const std::string out = stem + "-stdout";
    const std::string err = stem + "-stderr";
    const std::string line = "{ " + command + "; } </dev/null >" + out + " 2>" + err;
    const int status = std::system(line.c_str());
    Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_all(out), read_all(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

const std::string PROGRAM = SCRIVO_PROGRAM;
const std::string KEYS = SCRIVO_KEY_VIEWER;
const std::string DUMP = SCRIVO_TABLE_DUMP;
const std::string VERSION = SCRIVO_PROJECT_VERSION;
#ifdef SCRIVO_WINDOW_PROGRAM
// With no display to reach: answering the command line must not need one.
const std::string NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY ";
const std::string WINDOW = SCRIVO_WINDOW_PROGRAM;
const std::string WINDOW_KEYS = SCRIVO_WINDOW_KEY_VIEWER;
#endif

// Every program whose command line this file tests.
const std::vector<std::string> PROGRAMS = {
    PROGRAM,
    KEYS,
    DUMP,
#ifdef SCRIVO_WINDOW_PROGRAM
    NO_DISPLAY + WINDOW,
    NO_DISPLAY + WINDOW_KEYS,
#endif
};

TEST(CommandLine, EachProgramAnswersHelpAndVersionAndRefusesAnythingElse) {
    enum Stream { out, err };
    const struct {
        std::string command;
        int status;
        Stream stream;
        std::string text;  // found in that stream; the other stream stays empty
    } cases[] = {
        {PROGRAM + " --help", 0, out, "Usage: scrivo-printers [--help | --version]\n"},
        {PROGRAM + " -h", 0, out, "0, F7 or Alt-=         exit\n"},
        {PROGRAM + " --version", 0, out, "scrivo-printers (SCRIVO Printers) " + VERSION + "\n"},
        {PROGRAM + " -V", 0, out, "scrivo-printers (SCRIVO Printers) " + VERSION + "\n"},
        {PROGRAM + " --helpx", 2, err,
         "scrivo-printers: unknown argument '--helpx'; see 'scrivo-printers --help'\n"},
        {PROGRAM + " -hV", 2, err, "unknown argument '-hV'"},
        {PROGRAM + " ''", 2, err, "unknown argument ''"},
        {PROGRAM + " --", 2, err, "unknown argument '--'"},
        // Every argument is checked, not only the first.
        {PROGRAM + " --help --bogus", 2, err, "unknown argument '--bogus'"},
        {PROGRAM + " --version --help", 0, out, "scrivo-printers (SCRIVO Printers) " + VERSION + "\n"},
        {KEYS + " --help", 0, out, "Usage: scrivo-keys [--help | --version]\n"},
        {KEYS + " -V", 0, out, "scrivo-keys (SCRIVO Printers) " + VERSION + "\n"},
        {KEYS + " list", 2, err, "scrivo-keys: unknown argument 'list'; see 'scrivo-keys --help'\n"},
        {DUMP + " --help", 0, out, "Usage: printer-table-dump"},
        {DUMP + " --version", 0, out, "printer-table-dump (SCRIVO Printers) " + VERSION + "\n"},
        {DUMP + " -o x", 2, err, "printer-table-dump: unknown argument '-o'"},
        // Control bytes and bytes that are not UTF-8 are shown escaped, never sent to the terminal.
        {PROGRAM + " \"$(printf 'a\\033]0;x\\007\\033[2J')\"", 2, err,
         "unknown argument 'a'$'\\033'']0;x'$'\\007'$'\\033''[2J';"},
        {KEYS + " \"$(printf 'caf\\351')\"", 2, err, "unknown argument 'caf'$'\\351';"},
        {PROGRAM + " \"it's\"", 2, err, "unknown argument 'it'\\''s';"},
        {PROGRAM + " caf\u00e9", 2, err, "unknown argument 'caf\u00e9';"},
#ifdef SCRIVO_WINDOW_PROGRAM
        {NO_DISPLAY + WINDOW + " --help", 0, out,
         "Usage: scrivo-printers-window [--mono] [--help | --version]\n"},
        {NO_DISPLAY + WINDOW + " --version", 0, out,
         "scrivo-printers-window (SCRIVO Printers) " + VERSION + "\n"},
        // --mono is the window's own argument; the command line is answered all the same.
        {NO_DISPLAY + WINDOW + " --mono -V", 0, out,
         "scrivo-printers-window (SCRIVO Printers) " + VERSION + "\n"},
        {NO_DISPLAY + WINDOW + " --colour", 2, err,
         "scrivo-printers-window: unknown argument '--colour'; see 'scrivo-printers-window --help'\n"},
        {NO_DISPLAY + WINDOW + " list", 2, err, "scrivo-printers-window: unknown argument 'list'"},
        {NO_DISPLAY + WINDOW + " --mono --bogus", 2, err,
         "scrivo-printers-window: unknown argument '--bogus'"},
        {NO_DISPLAY + WINDOW_KEYS + " --help", 0, out, "Usage: scrivo-keys-window [--help | --version]\n"},
        {NO_DISPLAY + WINDOW_KEYS + " -V", 0, out, "scrivo-keys-window (SCRIVO Printers) " + VERSION + "\n"},
        // The window's key viewer has no monochrome look.
        {NO_DISPLAY + WINDOW_KEYS + " --mono", 2, err,
         "scrivo-keys-window: unknown argument '--mono'; see 'scrivo-keys-window --help'\n"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome r = run(c.command);
        EXPECT_EQ(r.status, c.status);
        const std::string& shown = c.stream == out ? r.out : r.err;
        const std::string& other = c.stream == out ? r.err : r.out;
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
        EXPECT_EQ(other, "");
        if (c.stream == err) {
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << "one line: " << shown;
        }
    }
}

TEST(CommandLine, HelpTextsFitAnEightyColumnTerminal) {
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        const Outcome r = run(program + " --help");
        ASSERT_EQ(r.status, 0);
        ASSERT_TRUE(r.out.ends_with("\n"));
        for (const std::string& line : split_lines(r.out)) {
            EXPECT_LE(line.size(), 79u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        }
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFailsAndSaysSoUnlessNobodyReads) {
    for (const std::string& command : {PROGRAM + " --help >/dev/full", KEYS + " --version >/dev/full"}) {
        SCOPED_TRACE(command);
        const Outcome r = run(command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(": write error: No space left on device\n"), std::string::npos) << r.err;
    }
    // A reader that stops early is no fault: nothing is said (the status is the pipe's to decide).
    const Outcome closed = run("{ " + PROGRAM + " --help; echo $? >&2; } | true");
    EXPECT_TRUE(closed.err == "0\n" || closed.err == "1\n" || closed.err == "141\n") << closed.err;
}

TEST(CommandLine, TheTableDumpWritesTheImageToAPipeButNotToATerminal) {
    const Outcome piped = run(DUMP);
    EXPECT_EQ(piped.status, 0);
    EXPECT_GT(piped.out.size(), 1000u);
    EXPECT_EQ(piped.err, "");

    TmuxSession s(DUMP);
    EXPECT_EQ(s.wait_for_exit(), 2);
    const std::vector<std::string> lines = s.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "printer-table-dump: will not write binary to a terminal; redirect it") << s.screen();
    EXPECT_EQ(lines[2], "") << "not one byte of the image: " << s.screen();
}

TEST(CommandLine, ARefusedArgumentLeavesTheTerminalAsItWas) {
    for (const std::string& command : {PROGRAM + " --bogus", KEYS + " --bogus"}) {
        SCOPED_TRACE(command);
        TmuxSession s(command);
        EXPECT_EQ(s.wait_for_exit(), 2);
        const std::vector<std::string> lines = s.lines();
        ASSERT_EQ(lines.size(), 25u);
        EXPECT_EQ(lines[0], TmuxSession::SHELL_LINE) << "no alternate screen, no clearing";
        EXPECT_TRUE(lines[1].find("unknown argument '--bogus'") != std::string::npos) << s.screen();
        for (int r = 2; r < 25; ++r) EXPECT_EQ(lines[r], "") << "row " << r << "\n" << s.screen();
        EXPECT_EQ(s.stty_after(), s.stty_before());
    }
}

}  // namespace
}  // namespace scrivo
