// The keyboard on a terminal, with pipes in place of the terminal and of
// the signal handlers' event pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "terminal/terminal_keys.h"
#include "terminal/tty.h"

namespace scrivo::term {
namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close_write();
        close(fds[0]);
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void close_write() {
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    int read_end() const { return fds[0]; }
    int fds[2] = {-1, -1};
};

struct KeysOnPipes {
    KeysOnPipes()
        : keys(input.read_end(), events.read_end(), decoder, [this](char e) { seen.push_back(e); }) {}
    KeyPress next() {
        keys.wait_for_key();
        return keys.take();
    }
    Pipe input;
    Pipe events;
    KeyDecoder decoder{DecoderOptions{TerminalFamily::xterm, 0x7F, false}};
    std::vector<char> seen;
    TerminalKeys keys;
};

TEST(TerminalKeys, TypedAheadKeysComeOutInOrderWithTheirShiftState) {
    KeysOnPipes k;
    // clang-format off
    k.input.write("a" "\x1b[1;2A" "\x1bOm");
    // clang-format on
    ASSERT_TRUE(k.keys.peek().has_value());
    EXPECT_EQ(k.keys.take(), (KeyPress{'a', 0x1E}));
    EXPECT_EQ(k.keys.shift_state(), (ShiftState{false, true}));
    EXPECT_EQ(k.keys.take(), (KeyPress{0x00, 0x48}));
    EXPECT_EQ(k.keys.shift_state(), (ShiftState{true, true}));
    EXPECT_EQ(k.keys.take(), (KeyPress{0x2D, 0x4A}));
    EXPECT_EQ(k.keys.shift_state(), (ShiftState{false, false}));
    EXPECT_FALSE(k.keys.peek().has_value());
}

TEST(TerminalKeys, ALoneEscIsEscAndASequenceIsNeverSplit) {
    KeysOnPipes k;
    k.input.write("\x1b");
    EXPECT_EQ(k.next(), (KeyPress{0x1B, 0x01}));
    k.input.write("\x1b[B");
    EXPECT_EQ(k.next(), (KeyPress{0x00, 0x50}));
    EXPECT_FALSE(k.keys.peek().has_value());
}

TEST(TerminalKeys, EndOfInputEndsTheWaitInsteadOfSpinning) {
    KeysOnPipes k;
    k.input.write("x");
    k.input.close_write();
    EXPECT_EQ(k.next(), (KeyPress{'x', 0x2D}));
    EXPECT_THROW(k.keys.wait_for_key(), TerminalGone);
}

TEST(TerminalKeys, SignalEventsAreHandledOnceEachAndTheWaitGoesOn) {
    KeysOnPipes k;
    k.events.write(std::string(3, EVENT_RESIZED) + EVENT_CONTINUED);
    k.input.write("q");
    EXPECT_EQ(k.next(), (KeyPress{'q', 0x10}));
    EXPECT_EQ(k.seen, (std::vector<char>{EVENT_CONTINUED, EVENT_RESIZED}));
}

TEST(TerminalKeys, KeysTypedWhileWaitingForAReplyStayQueued) {
    KeysOnPipes k;
    // clang-format off
    k.input.write("a" "\x1b[?1;2c" "b");
    // clang-format on
    k.keys.read_until([&] { return k.decoder.device_attributes_reply; }, 1000);
    EXPECT_TRUE(k.decoder.device_attributes_reply);
    EXPECT_EQ(k.next(), (KeyPress{'a', 0x1E}));
    EXPECT_EQ(k.next(), (KeyPress{'b', 0x30}));
}

// The Linux console's keyboard LEDs, as the console's calls would show them.
struct FakeLeds final : ConsoleLeds {
    std::optional<bool> num_lock() const override { return on; }
    void set_num_lock(bool value) override {
        on = value;
        ++changes;
    }
    std::optional<bool> on;
    int changes = 0;
};

TEST(TerminalKeys, TheConsoleLedsDecideNumLockWhenTheyAnswer) {
    KeysOnPipes k;
    FakeLeds leds;
    leds.on = false;
    k.keys.set_console_leds(&leds);
    k.input.write("--");
    k.next();
    EXPECT_FALSE(k.keys.shift_state().num_lock);
    leds.on.reset();  // no answer: what the key brought stays
    k.next();
    EXPECT_TRUE(k.keys.shift_state().num_lock);
}

TEST(TerminalKeys, TheConsolesNumLockKeyTogglesItsLedsAndReachesNoScreen) {
    // Keypad 8 before and after the Num Lock key, in one read, then the grey
    // minus: each decodes with the state of its moment.
    Pipe input;
    Pipe events;
    KeyDecoder decoder{DecoderOptions{TerminalFamily::linux_console, 0x7F, false}};
    TerminalKeys keys(input.read_end(), events.read_end(), decoder, [](char) {});
    FakeLeds leds;
    leds.on = true;
    decoder.set_console_num_lock(true);
    keys.set_console_leds(&leds);
    // clang-format off
    input.write("\x1bOx" "\x1bOP" "\x1bOx" "\x1bOS");
    // clang-format on
    keys.wait_for_key();
    EXPECT_EQ(keys.take(), (KeyPress{'8', 0x48}));
    EXPECT_TRUE(keys.shift_state().num_lock);
    EXPECT_EQ(keys.take(), (KeyPress{0x00, 0x48})) << "Up: the Num Lock key gave no key press of its own";
    EXPECT_FALSE(keys.shift_state().num_lock);
    EXPECT_EQ(leds.on, false);
    EXPECT_EQ(leds.changes, 1);
    EXPECT_EQ(keys.take(), (KeyPress{0x2D, 0x4A}));
    EXPECT_FALSE(keys.shift_state().num_lock) << "the grey minus follows the console's Num Lock";
    EXPECT_FALSE(keys.peek().has_value());
}

TEST(TerminalKeys, CtrlCReportedAsAKeyIsTheInterruptEvent) {
    for (const char* report : {"\x1b[99;5u", "\x1b[27;5;99~"}) {
        SCOPED_TRACE(report);
        KeysOnPipes k;
        k.input.write(std::string(report) + "q");
        EXPECT_EQ(k.next(), (KeyPress{'q', 0x10})) << "no key press for Ctrl-C";
        EXPECT_EQ(k.seen, std::vector<char>{EVENT_INTERRUPT});
    }
}

}  // namespace
}  // namespace scrivo::term
