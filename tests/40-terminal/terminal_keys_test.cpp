// The keyboard on a terminal, with pipes in place of the terminal and of
// the signal handlers' event pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "terminal/click_counter.h"
#include "terminal/terminal_keys.h"
#include "terminal/tty.h"

namespace scrivo::term {
namespace {

// Feeds raw terminal bytes to a TerminalKeys through one pipe and event bytes through another,
// then compares the key presses, shift states and pointer events that come out. Tests with a
// keyboard only use KeysOnPipes, whose decoder works for the xterm family; MouseOnPipes builds on
// it, turning the mouse on and replacing the clock with a field that tests move by hand. Bytes
// written to a pipe wait there until a peek, a wait or a similar call on the TerminalKeys reads
// them, so a test can queue a whole scene first and check the results afterwards. The console Num
// Lock test wires its own pipes and decoder, and one test calls ClickCounter directly.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close_write();
        close(fds[0]);
    }
    void write(const std::string& bytes) {
        // A failed ASSERT returns from this helper, not from the test that called it, so the test
        // goes on to its own checks.
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void close_write() {
        // Setting the descriptor to -1 makes a second call do nothing. The destructor calls this
        // again after a test has closed the end itself, and by then the same number could belong
        // to another open file.
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    int read_end() const { return fds[0]; }
    int fds[2] = {-1, -1};
};

struct KeysOnPipes {
    KeysOnPipes()
        : keys(input.read_end(), events.read_end(), decoder, [this](char e) { seen.push_back(e); }) {}
    // Suits tests where a key press comes first: the wait also ends for a pointer event, which
    // take() is not meant for.
    KeyPress next() {
        keys.wait_for_key();
        return keys.take();
    }
    Pipe input;
    Pipe events;
    KeyDecoder decoder{DecoderOptions{TerminalFamily::xterm, 0x7F, false}};
    // The event bytes passed to the callback, in the order of the calls.
    std::vector<char> seen;
    // Declared last because members are built in order of declaration: its constructor needs the
    // open pipes and the decoder, and its callback writes to seen.
    TerminalKeys keys;
};

TEST(TerminalKeys, TypedAheadKeysComeOutInOrderWithTheirShiftState) {
    KeysOnPipes k;
    // clang-format off
    k.input.write("a" "\x1b[1;2A" "\x1bOm");
    // clang-format on
    ASSERT_TRUE(k.keys.peek().has_value());
    // The peek has read ahead, yet the shift state must follow the key taken last and not the one
    // decoded last. So it goes from unshifted, to shifted for ESC [1;2A (modifier 2 is 1 plus 1
    // for Shift), to Num Lock off for the keypad minus.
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
    // Nothing follows the ESC byte in the pipe, so the wait has to settle for the Esc key instead
    // of holding out for the rest of a sequence.
    EXPECT_EQ(k.next(), (KeyPress{0x1B, 0x01}));
    k.input.write("\x1b[B");
    EXPECT_EQ(k.next(), (KeyPress{0x00, 0x50}));
    // An empty queue shows that the three bytes gave one press, with no '[' or 'B' left over as
    // typed text.
    EXPECT_FALSE(k.keys.peek().has_value());
}

TEST(TerminalKeys, EndOfInputEndsTheWaitInsteadOfSpinning) {
    KeysOnPipes k;
    k.input.write("x");
    // A pipe still delivers what it holds after its write end closes, so the x must arrive before
    // the end of input counts. From then on each read returns 0 at once, and a wait that merely
    // tried again would loop forever.
    k.input.close_write();
    EXPECT_EQ(k.next(), (KeyPress{'x', 0x2D}));
    EXPECT_THROW(k.keys.wait_for_key(), TerminalGone);
}

TEST(TerminalKeys, SignalEventsAreHandledOnceEachAndTheWaitGoesOn) {
    KeysOnPipes k;
    // Three resize bytes and then one continue byte. They come out as two calls, with the continue
    // first although it was written last: repeats are merged, and the order is not that of
    // arrival.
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
    // An empty optional stands for a console that gives no answer.
    std::optional<bool> num_lock() const override { return on; }
    void set_num_lock(bool value) override {
        on = value;
        // Counts calls, not differences, so a test can tell one toggle from several that end in
        // the same state.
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
    // A typed minus brings Num Lock on, as the last check shows, so false here can come only from
    // the LEDs.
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
    // KeysOnPipes fixes the xterm family, so this test wires up the parts itself for the Linux
    // console.
    KeyDecoder decoder{DecoderOptions{TerminalFamily::linux_console, 0x7F, false}};
    TerminalKeys keys(input.read_end(), events.read_end(), decoder, [](char) {});
    FakeLeds leds;
    leds.on = true;
    // The decoder is told the same starting state as the LEDs, since it decides whether keypad 8
    // is a digit or Up.
    decoder.set_console_num_lock(true);
    keys.set_console_leds(&leds);
    // clang-format off
    input.write("\x1bOx" "\x1bOP" "\x1bOx" "\x1bOS");
    // clang-format on
    keys.wait_for_key();
    EXPECT_EQ(keys.take(), (KeyPress{'8', 0x48}));
    EXPECT_TRUE(keys.shift_state().num_lock);
    // Both keypad presses send the same bytes and have scan code 0x48; only the Num Lock state
    // between them turns '8' into character 0.
    EXPECT_EQ(keys.take(), (KeyPress{0x00, 0x48})) << "Up: the Num Lock key gave no key press of its own";
    EXPECT_FALSE(keys.shift_state().num_lock);
    EXPECT_EQ(leds.on, false);
    EXPECT_EQ(leds.changes, 1);
    EXPECT_EQ(keys.take(), (KeyPress{0x2D, 0x4A}));
    EXPECT_FALSE(keys.shift_state().num_lock) << "the grey minus follows the console's Num Lock";
    EXPECT_FALSE(keys.peek().has_value());
}

TEST(TerminalKeys, CtrlCReportedAsAKeyIsTheInterruptEvent) {
    // The same key in two notations: 99 is the code of 'c', and modifier 5 is 1 plus 4 for Ctrl.
    for (const char* report : {"\x1b[99;5u", "\x1b[27;5;99~"}) {
        SCOPED_TRACE(report);
        KeysOnPipes k;
        k.input.write(std::string(report) + "q");
        EXPECT_EQ(k.next(), (KeyPress{'q', 0x10})) << "no key press for Ctrl-C";
        EXPECT_EQ(k.seen, std::vector<char>{EVENT_INTERRUPT});
    }
}

// ---- The mouse -------------------------------------------------------------

PointerEvent at(PointerAction action, int row, int column) {
    return {action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}

// An SGR report of the left button (or of the button given) at a cell
// counted from 0.
std::string report(int row, int column, bool press, int button = 0) {
    // SGR reports count from 1 and put the column first: a press at row 2, column 40 becomes ESC
    // [<0;41;3M, and its release ends in a small m.
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
           std::to_string(row + 1) + (press ? "M" : "m");
}
std::string click_report(int row, int column) {
    return report(row, column, true) + report(row, column, false);
}

struct MouseOnPipes : KeysOnPipes {
    MouseOnPipes() {
        decoder.set_mouse(true);
        // Time stands still unless a test changes now, so clicks in one test fall at the same
        // moment by default.
        keys.set_read_clock([this] { return now; });
    }
    // Everything queued so far, read without waiting: key presses as
    // (character, scan), pointer events as themselves.
    std::vector<DecodedKey> queued() {
        std::vector<DecodedKey> out;
        // The loop asks has_decoded() because peek() comes back empty when a pointer event is at
        // the head. Peeking again after the queue is drained picks up bytes still in the pipe.
        for (keys.peek(); keys.has_decoded(); keys.peek()) {
            while (keys.has_decoded()) out.push_back(keys.take_decoded());
        }
        return out;
    }
    std::vector<DecodedKey> after(const std::string& bytes) {
        input.write(bytes);
        return queued();
    }
    ClickCounter::Time now{};
};

DecodedKey pointer(PointerAction action, int row, int column) {
    return {NO_PRESS, {}, at(action, row, column)};
}
// The state {false, true} is what an unmodified typed key carries on these pipes.
DecodedKey typed(std::uint8_t character, std::uint8_t scan) { return {{character, scan}, {false, true}}; }

TEST(TerminalKeysMouse, APressAndReleaseOnOneCellIsAClickQueuedInOrderWithTheKeys) {
    MouseOnPipes k;
    k.input.write("a" + click_report(2, 40) + "b");
    ASSERT_TRUE(k.keys.peek().has_value());
    EXPECT_EQ(k.keys.take(), (KeyPress{'a', 0x1E}));
    EXPECT_FALSE(k.keys.peek().has_value()) << "a pointer event is at the head";
    EXPECT_EQ(k.keys.take_pointer(), at(PointerAction::press, 2, 40));
    EXPECT_EQ(k.keys.take_pointer(), at(PointerAction::release, 2, 40));
    // The click is an extra event behind the press and the release, which are still delivered.
    EXPECT_EQ(k.keys.take_pointer(), at(PointerAction::click, 2, 40));
    EXPECT_FALSE(k.keys.take_pointer().has_value()) << "a key press is at the head";
    EXPECT_EQ(k.keys.take(), (KeyPress{'b', 0x30}));
}

TEST(TerminalKeysMouse, WaitingEndsForAPointerEventAsForAKey) {
    MouseOnPipes k;
    // Button 64 is the wheel turned up, a single report with no release.
    k.input.write(report(4, 9, true, 64));
    k.keys.wait_for_key();
    EXPECT_EQ(k.keys.take_pointer(), at(PointerAction::wheel_up, 4, 9));
}

TEST(TerminalKeysMouse, ASecondPressOnTheSameCellSoonAfterIsADoubleClick) {
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        milliseconds later;
        int row;
        int column;
        PointerAction second;
    } cases[] = {
        {"at once", milliseconds(0), 3, 41, PointerAction::double_click},
        {"500 ms later", milliseconds(500), 3, 41, PointerAction::double_click},
        {"501 ms later", milliseconds(501), 3, 41, PointerAction::click},
        {"on the next cell", milliseconds(100), 3, 42, PointerAction::click},
        {"on the next row", milliseconds(100), 4, 41, PointerAction::click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseOnPipes k;
        EXPECT_EQ(k.after(click_report(3, 41)).back(), pointer(PointerAction::click, 3, 41));
        // The second click comes later by the case's delay. The limit is inclusive: 500 ms still
        // makes a double click, 501 ms does not.
        k.now += c.later;
        EXPECT_EQ(k.after(click_report(c.row, c.column)).back(), pointer(c.second, c.row, c.column));
    }
}

TEST(ClickCounter, CountsFromThePressBeforeOnly) {
    // A third quick press is a second click again (after the second press),
    // and a press elsewhere in between starts the count anew.
    using std::chrono::milliseconds;
    ClickCounter counter;
    const ClickCounter::Time t{};
    EXPECT_EQ(counter.press(1, 1, t), 1);
    EXPECT_EQ(counter.press(1, 1, t + milliseconds(400)), 2);
    // 400 ms after the second press, yet the answer is 2 again and not 3.
    EXPECT_EQ(counter.press(1, 1, t + milliseconds(800)), 2);
    EXPECT_EQ(counter.press(1, 2, t + milliseconds(900)), 1);
    // Only 200 ms after the last press on this cell, but the press on (1, 2) came in between and
    // is the one remembered, so the count is back at 1.
    EXPECT_EQ(counter.press(1, 1, t + milliseconds(1000)), 1);
}

TEST(TerminalKeysMouse, EventsOffTheScreenAreDroppedAndLeaveNoClickBehind) {
    const struct {
        const char* name;
        std::string bytes;
        // The events expected before the x that the loop adds to the bytes.
        std::vector<DecodedKey> queued;
    } cases[] = {
        {"a click right of column 79", click_report(3, 80), {}},
        {"a click below row 24", click_report(25, 3), {}},
        {"the wheel off the screen", report(30, 100, true, 65), {}},
        {"the last cell is on the screen",
         report(24, 79, true, 65),
         {pointer(PointerAction::wheel_down, 24, 79)}},
        {"released off the screen: no click",
         report(3, 3, true) + report(3, 90, false),
         {pointer(PointerAction::press, 3, 3)}},
        {"released on another cell: no click",
         report(3, 3, true) + report(3, 4, false),
         {pointer(PointerAction::press, 3, 3), pointer(PointerAction::release, 3, 4)}},
        {"the right button: nothing", report(3, 3, true, 2) + report(3, 3, false, 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseOnPipes k;
        // The trailing x must come through in each case, which shows that a dropped report takes
        // no typed key with it.
        EXPECT_EQ(k.after(c.bytes + "x"), [&] {
            std::vector<DecodedKey> with_key = c.queued;
            with_key.push_back(typed('x', 0x2D));
            return with_key;
        }());
    }
}

TEST(TerminalKeysMouse, NothingOfTheMouseCountsWhileTheScreenIsHidden) {
    // The display shows its too-small notice: clicks are dropped, the keys
    // stay; a press made then completes no click once the screen is back.
    MouseOnPipes k;
    bool hidden = true;
    k.keys.set_screen_hidden([&] { return hidden; });
    EXPECT_EQ(k.after(click_report(3, 3) + report(3, 3, true, 64) + "q" + report(3, 3, true)),
              std::vector<DecodedKey>{typed('q', 0x10)});
    hidden = false;
    // The press was dropped while the screen was hidden, so its release arrives alone, without a
    // click.
    EXPECT_EQ(k.after(report(3, 3, false)), std::vector<DecodedKey>{pointer(PointerAction::release, 3, 3)});
    // The clock has not moved since the hidden presses on this same cell. Had they been counted,
    // this would be a double click.
    EXPECT_EQ(k.after(click_report(3, 3)).back(), pointer(PointerAction::click, 3, 3));
}

TEST(TerminalKeysMouse, DroppingPointerEventsTakesWhatWasTypedMeanwhileAndKeepsTheKeys) {
    // The banner's hold: what came during it is still unread when the
    // program drops the clicks; a release after that completes nothing.
    MouseOnPipes k;
    k.input.write(click_report(2, 2) + "a" + report(5, 5, true));
    // Nothing has been read yet, so the call must read the pipe itself; otherwise the old click
    // would turn up at the next read.
    k.keys.drop_pointer_events();
    EXPECT_EQ(k.after(report(5, 5, false)),
              (std::vector<DecodedKey>{typed('a', 0x1E), pointer(PointerAction::release, 5, 5)}));
}

}  // namespace
}  // namespace scrivo::term
