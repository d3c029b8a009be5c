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
        {PROGRAM + " \"$(printf -- '-a\\033]0;x\\007\\033[2J')\"", 2, err,
         "unknown argument '-a'$'\\033'']0;x'$'\\007'$'\\033''[2J';"},
        {KEYS + " \"$(printf 'caf\\351')\"", 2, err, "unknown argument 'caf'$'\\351';"},
        {PROGRAM + " \"--it's\"", 2, err, "unknown argument '--it'\\''s';"},
        {PROGRAM + " --caf\u00e9", 2, err, "unknown argument '--caf\u00e9';"},
        // The doors to one printer used wrongly.
        {PROGRAM + " fx80 lq800", 2, err, "one printer at a time: 'fx80' and 'lq800'; see"},
        {PROGRAM + " --show", 2, err, "--show needs a printer's name"},
        {PROGRAM + " --list fx80", 2, err, "--list takes no printer's name"},
        {PROGRAM + " --show fx80 --bogus", 2, err, "unknown argument '--bogus'"},
        {PROGRAM + " \"$(printf 'zz\\033[2J')\"", 1, err,
         "no printer fits 'zz'$'\\033''[2J'; see 'scrivo-printers --list'\n"},
        {PROGRAM + " --show zzz", 1, err, "no printer fits 'zzz'"},
        {PROGRAM + " --list", 0, out, "Alps P2000\nAMT Office Printer\n"},
        {PROGRAM + " --ascii --show fx80", 0, out, "| NAME: Epson FX-80    "},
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
        // A word is a printer's name; no window opens for a name that fits nothing.
        {NO_DISPLAY + WINDOW + " list", 1, err, "scrivo-printers-window: no printer fits 'list'"},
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

TEST(CommandLine, ShowPrintsThePrinterScreenAsTextListTheNamesAndSeveralFitsAreNamed) {
    const Outcome utf8 = run("LC_ALL=C.UTF-8 " + PROGRAM + " --show 'Epson FX-80'");
    EXPECT_EQ(utf8.status, 0);
    const std::vector<std::string> lines = split_lines(utf8.out);
    ASSERT_EQ(lines.size(), 16u) << utf8.out << "the frame's rows, no menu line, no empty rows at the end";
    EXPECT_EQ(lines[0].substr(0, 9), "\u2554\u2550\u2550");
    EXPECT_EQ(lines[1].rfind("\u2551 NAME: Epson FX-80", 0), 0u) << lines[1];
    EXPECT_EQ(utf8.out.find('\033'), std::string::npos) << "no escape sequence, ever";
    for (const std::string& l : lines) EXPECT_NE(l.back(), ' ') << "no trailing blanks: " << l;

    const Outcome plain = run("LC_ALL=C " + PROGRAM + " --show fx80");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(split_lines(plain.out).size(), 16u);
    EXPECT_TRUE(std::all_of(plain.out.begin(), plain.out.end(), [](char c) { return c > 0 && c < 0x7F; }))
        << "ASCII outside a UTF-8 locale";

    const Outcome list = run(PROGRAM + " --list");
    EXPECT_EQ(split_lines(list.out).size(), 203u);
    EXPECT_EQ(list.out.find(" \n"), std::string::npos) << "names without their trailing blanks";

    const Outcome several = run(PROGRAM + " --show 'epson lq'");
    EXPECT_EQ(several.status, 1);
    EXPECT_EQ(several.out, "");
    EXPECT_EQ(several.err,
              "scrivo-printers: 4 printers fit 'epson lq':\n  Epson LQ-800\n  Epson LQ-1500\n"
              "  Epson LQ-2500\n  Epson LQ-2500 Color\n");

    // Into a pipe closed early: nothing said; into a full disk: said, status 1.
    for (const std::string& door : {std::string(" --list"), std::string(" --show fx80")}) {
        const Outcome closed = run("{ " + PROGRAM + door + "; echo $? >&2; } | head -c 1 >/dev/null");
        EXPECT_TRUE(closed.err == "0\n" || closed.err == "141\n") << door << ": " << closed.err;
        const Outcome full = run(PROGRAM + door + " >/dev/full");
        EXPECT_EQ(full.status, 1) << door;
        EXPECT_EQ(full.err, "scrivo-printers: write error: No space left on device\n") << door;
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
