// The terminal's modes on a pseudo-terminal: what is sent at start-up and at
// every way out, and the termios settings restored exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "terminal/sequences.h"
#include "terminal/session.h"
#include "terminal/tty.h"
#include "tests/40-terminal/vt_model.h"

namespace scrivo::term {
namespace {

// A pseudo-terminal: the test plays the terminal on the master side.
struct Pty {
    // The slave can be opened only after grantpt and unlockpt. O_NOCTTY keeps either side from
    // becoming the test process's controlling terminal.
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(grantpt(master), 0);
        EXPECT_EQ(unlockpt(master), 0);
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
        // A read on the master then returns at once when there is nothing to fetch, instead of
        // blocking the test.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty() {
        close(slave);
        close(master);
    }
    // Everything the program has sent to the terminal so far.
    std::string received() const {
        std::string out;
        char buffer[1024];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            // 50 ms of silence counts as the end of the output. What is returned is also consumed,
            // so successive calls give successive stretches of what was sent.
            if (poll(&p, 1, 50) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Asks the slave side, so a test sees the settings now in force, whichever process made them.
    termios settings() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    int master = -1;
    // The test keeps this open for as long as the Pty lives. Output of a child that has ended can
    // then still be read from the master, and its settings can still be inspected.
    int slave = -1;
};

// Compares field by field because a memcmp of the whole struct would include padding bytes. The
// line speeds are left out.
bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(Tty, RawModeWhileRunningAndTheSettingsExactlyAsBeforeAfterwards) {
    Pty pty;
    const termios before = pty.settings();
    {
        Tty tty(pty.slave, pty.slave);
        const termios raw = pty.settings();
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u) << "no line editing or echo";
        EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C interrupts";
        EXPECT_EQ(raw.c_cc[VINTR], 0x03);
        EXPECT_EQ(raw.c_cc[VSUSP], _POSIX_VDISABLE) << "Ctrl-Z is a key (Down), not a stop";
        EXPECT_EQ(raw.c_cc[VQUIT], _POSIX_VDISABLE) << "Ctrl-\\ is a key, not a quit";
        EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u) << "Ctrl-S, Ctrl-Q and Enter arrive as they are";
        // Takes the set-up out of the buffer, so the check after the block sees the restore alone.
        EXPECT_EQ(pty.received(), seq::setup_sequence());
        // The program needs the user's own erase character, the one set before raw mode.
        EXPECT_EQ(tty.erase_character(), before.c_cc[VERASE]);
    }  // the destructor restores
    EXPECT_TRUE(same_settings(pty.settings(), before));
    EXPECT_EQ(pty.received(), seq::restore_sequence(false));
}

TEST(Tty, TheKeyboardProtocolIsPushedWhenOfferedAndPoppedOnTheWayOut) {
    const struct {
        const char* name;
        std::string answer;
        bool offered;
    } cases[] = {
        {"flags reply, then attributes", "\x1b[?0u\x1b[?62;22c", true},
        {"attributes only", "\x1b[?1;2c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        // Must exist before anything is typed: with line editing still on, a key and a reply
        // without a newline would not be readable.
        Tty tty(pty.slave, pty.slave);
        KeyDecoder decoder;
        TerminalKeys keys(tty.input_fd(), tty.event_fd(), decoder, [](char) {});
        // Discards the set-up sequence, so that the next comparison covers only the start-up
        // queries and the push.
        pty.received();
        // Typed before the queries go out because start_keyboard_protocol both asks and reads the
        // answer in one call, leaving the test no moment in between.
        pty.type("k" + c.answer);  // a key typed while the terminal answers
        start_keyboard_protocol(tty, keys, decoder, false);
        // ESC [?0u is the kitty protocol's flags report. A terminal that sends only its attributes
        // has not offered the protocol, so nothing is pushed and the restore has nothing to pop.
        EXPECT_EQ(decoder.options().kitty, c.offered);
        EXPECT_EQ(pty.received(),
                  seq::startup_queries(false) + (c.offered ? std::string(seq::keyboard_flags_push) : ""));
        ASSERT_TRUE(keys.peek().has_value());
        EXPECT_EQ(keys.take(), (KeyPress{'k', 0x25}));
        tty.restore();
        EXPECT_EQ(pty.received(), seq::restore_sequence(c.offered));
    }
}

TEST(Tty, ModifyOtherKeysCountsOnlyWhereTheTerminalSaysItIsOn) {
    const struct {
        const char* name;
        // In the replies, the number after "4;" is the modifyOtherKeys level.
        std::string answer;
        bool on;
    } cases[] = {
        {"level 2 reported", "\x1b[>4;2m\x1b[?62;22c", true},
        {"level 0 reported", "\x1b[>4;0m\x1b[?62;22c", false},
        {"no reply", "\x1b[?1;2c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        Tty tty(pty.slave, pty.slave, {.modify_other_keys = true});
        KeyDecoder decoder;
        TerminalKeys keys(tty.input_fd(), tty.event_fd(), decoder, [](char) {});
        // Here the mode is already requested in the set-up, before the terminal has said whether
        // it knows it.
        EXPECT_EQ(pty.received(), seq::setup_sequence(true));
        pty.type(c.answer);
        start_keyboard_protocol(tty, keys, decoder, true);
        EXPECT_EQ(pty.received(), seq::startup_queries(true));
        // The decoder goes by the reported level: 2 turns the option on, while 0 or no report
        // leaves it off.
        EXPECT_EQ(decoder.options().other_keys, c.on);
        tty.restore();
        // The same restore in all three cases: the mode was requested, so it is taken back even
        // where the terminal never confirmed it.
        EXPECT_EQ(pty.received(), seq::restore_sequence(false, true));
    }
}

TEST(Tty, ASignalThatEndsTheProgramRestoresTheTerminalFirst) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal_number);
        Pty pty;
        const termios before = pty.settings();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGSEGV and SIGABRT would otherwise be able to leave core files behind.
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            Tty tty(pty.slave, pty.slave);
            raise(signal_number);
            // If the signal were swallowed, this exit status 0 would fail the WIFSIGNALED check
            // below. _exit also keeps the child from running the test program's own exit work.
            _exit(0);  // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, status " << status;
        // The child must die by the same signal, not exit with a code after cleaning up, so that
        // its parent sees the true cause.
        EXPECT_EQ(WTERMSIG(status), signal_number);
        // The first read of this terminal, so it holds the child's whole output: one set-up and
        // one restore, with nothing between or after them.
        EXPECT_EQ(pty.received(), seq::setup_sequence() + seq::restore_sequence(false));
        EXPECT_TRUE(same_settings(pty.settings(), before));
    }
}

TEST(Tty, WithoutAnAlternateScreenEveryWayOutLeavesTheScreenBlankAsExitDoes) {
    // The Linux console keeps whatever the program drew: the restore clears
    // it, whether the program ends normally, by a signal or by a crash.
    const struct {
        const char* name;
        int signal_number;  // 0: the restore of a normal end
    } ways_out[] = {
        {"normal end", 0},  {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM},
        {"SIGHUP", SIGHUP}, {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT},
    };
    for (const auto& way : ways_out) {
        SCOPED_TRACE(way.name);
        Pty pty;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            Tty tty(pty.slave, pty.slave, {.alternate_screen = false});
            // Leaves text on the screen and reverse video switched on, the state in which a plain
            // erase could fill the screen with the wrong colours.
            tty.write(seq::cup(12, 30) + "\x1b[7mthe program's last screen");
            if (way.signal_number == 0) {
                tty.restore();
                _exit(0);
            }
            raise(way.signal_number);
            _exit(0);  // not reached: the signal ends the child
        }
        int status = 0;
        // The status is not checked, as the ways out end differently; what counts is the screen
        // they leave.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Replays the child's output on a model of a screen with 25 rows and 80 columns, so the
        // test judges the picture and not the exact bytes.
        testing::VtModel console(25, 80);
        console.feed(pty.received());
        for (int row = 0; row < 25; ++row) EXPECT_EQ(console.row_text(row), "") << "row " << row;
        // cup counts from 1 and the model from 0, so cup(12, 30) is the cell (11, 29), where the
        // reversed text began.
        EXPECT_EQ(console.at(11, 29).style, testing::VtStyle{}) << "erased in the default colours";
        EXPECT_EQ(std::make_pair(console.cursor_row, console.cursor_column), std::make_pair(0, 0));
    }
}

TEST(Tty, CtrlCInterruptsHoweverItArrivesAndTheTerminalIsRestoredFirst) {
    // Typed as the terminal's interrupt character, and reported as a key
    // (kitty protocol, modifyOtherKeys): the program ends by SIGINT.
    const struct {
        const char* name;
        std::string typed;
    } cases[] = {
        {"interrupt character", "\x03"},
        {"kitty protocol report", "\x1b[99;5u"},
        {"modifyOtherKeys report", "\x1b[27;5;99~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        const termios before = pty.settings();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The pseudo-terminal becomes the child's controlling terminal,
            // so that its interrupt character signals the child.
            setsid();
            // Works only for a session leader without a controlling terminal, which is why setsid
            // comes first.
            ioctl(pty.slave, TIOCSCTTY, 0);
            Session session(pty.slave, pty.slave, "xterm-256color", true);
            // The loop has no way out of its own: the child ends by a signal or by an exception,
            // and the parent accepts only SIGINT.
            for (;;) session.keys().wait_for_key(), session.keys().take();
        }
        // The set-up, then the start-up query, which gets its answer; then
        // the mouse reports go on.
        std::string sent;
        while (sent.find(seq::startup_queries(true)) == std::string::npos) sent += pty.received();
        EXPECT_TRUE(sent.starts_with(seq::setup_sequence(true)));
        // Sent once the query has been seen, since the session turns the mouse reports on after
        // its start-up exchange. Waiting for them below makes sure that Ctrl-C meets a running
        // program and not that exchange.
        pty.type("\x1b[?62c");
        while (!sent.ends_with(seq::mouse_reports_on)) sent += pty.received();
        // The terminal driver turns 0x03 into SIGINT itself. The two reports reach the program as
        // ordinary input, and it has to bring about the same end.
        pty.type(c.typed);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGINT);
        // Only the tail is compared, because the session may have sent other output before it.
        EXPECT_TRUE(pty.received().ends_with(seq::restore_sequence(false, true, true, true)));
        EXPECT_TRUE(same_settings(pty.settings(), before));
    }
}

TEST(Tty, MouseReportsGoOnLastAndOffFirstOnEveryWayOut) {
    // A shell that keeps receiving mouse reports after the program has gone
    // shows them as typed text: every way out turns them off, the signal
    // handlers' restore included; a stop turns them off and continuing on.
    const struct {
        const char* name;
        int signal_number;  // 0: the restore of a normal end
        bool continued;     // stopped and continued before the end
    } ways_out[] = {
        {"normal end", 0, false},     {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},    {"a crash (SIGSEGV)", SIGSEGV, false},
        {"an abort", SIGABRT, false}, {"a stop, then the end", 0, true},
    };
    // What a way out must send here: no keyboard protocol to undo, but an alternate screen and
    // mouse reports.
    const std::string restore = seq::restore_sequence(false, false, true, true);
    for (const auto& way : ways_out) {
        SCOPED_TRACE(way.name);
        Pty pty;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            Tty tty(pty.slave, pty.slave);
            tty.report_mouse();
            // Returns once the parent has sent SIGCONT; the child then goes on to its normal end.
            if (way.continued) raise(SIGTSTP);
            // An ending signal does not return from raise, so the restore below runs only in the
            // cases with signal number 0.
            if (way.signal_number != 0) raise(way.signal_number);
            tty.restore();
            _exit(0);
        }
        int status = 0;
        // WUNTRACED makes waitpid report a stopped child as well. Without it the test would wait
        // for an end that cannot come before its own SIGCONT.
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        if (WIFSTOPPED(status)) {
            kill(child, SIGCONT);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        std::string expected = seq::setup_sequence() + std::string(seq::mouse_reports_on) + restore;
        // A stop adds a second round, giving set-up, reports on, restore at the stop, resume, and
        // restore at the end.
        if (way.continued) expected += seq::resume_sequence(false, false, true) + restore;
        EXPECT_EQ(pty.received(), expected);
    }
}

TEST(Tty, TheSessionSendsTheMouseModesOnlyWhenAskedTo) {
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "--no-mouse");
        Pty pty;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Session session(pty.slave, pty.slave, "xterm-256color", mouse);
            session.restore();
            _exit(0);
        }
        std::string sent;
        while (sent.find(seq::startup_queries(true)) == std::string::npos) sent += pty.received();
        // The session's constructor asks and waits for this answer, so it is sent after the query
        // has appeared.
        pty.type("\x1b[?62c");
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child has ended, so this adds the rest of its output to what the loop above already
        // took.
        sent += pty.received();
        EXPECT_EQ(sent, seq::setup_sequence(true) + seq::startup_queries(true) +
                            (mouse ? std::string(seq::mouse_reports_on) : "") +
                            seq::restore_sequence(false, true, true, mouse));
        if (!mouse) {
            // The xterm mouse modes such as 1000, 1002 and 1006 share this beginning, so one
            // search covers switching them on and off.
            EXPECT_EQ(sent.find("\x1b[?100"), std::string::npos) << "no mouse mode at all";
        }
    }
}

}  // namespace
}  // namespace scrivo::term
