/*
 * Plays a fixed list of keys through the whole program, either to record what each frame writes
 * and shows or to measure its CPU time. SteppedKeys hands out a key only after the program has
 * waited for one, and its callback at each wait marks the border between frames: record_scenario
 * uses it to name the coming frame, time_scenario to read the clock. RecordingDisplay passes
 * drawing calls to both a terminal display and a memory grid, and stores a Frame at each flush.
 */
#include "bench/scenario.h"

#include <ctime>

#include "app/lifecycle.h"
#include "app/program.h"
#include "database/printer_table.h"
#include "memory/fake_clock.h"
#include "memory/scripted_keys.h"

namespace scrivo::bench {

namespace {

// Gives the program one key each time it waits, so that each key is drawn
// as a frame of its own; runs out after the last.
class SteppedKeys final : public KeySource {
public:
    SteppedKeys(const std::vector<ScenarioKey>& keys, std::function<void(std::size_t)> on_wait)
        : keys_(keys), on_wait_(std::move(on_wait)) {}

    // Offers nothing between a take and the next wait, even with keys left, so a program that
    // polls ahead can't merge two keys into one frame.
    std::optional<KeyPress> peek() override {
        if (!released_ || next_ >= keys_.size()) return std::nullopt;
        return keys_[next_].press;
    }
    KeyPress take() override {
        released_ = false;
        return keys_[next_++].press;
    }
    ShiftState shift_state() override { return {}; }
    // The callback gets the index of the key about to be released. It runs before the end check,
    // so a wait after the last key passes keys_.size() and then throws.
    void wait_for_key() override {
        on_wait_(next_);
        if (next_ >= keys_.size()) throw ScriptExhausted();
        released_ = true;
    }

private:
    const std::vector<ScenarioKey>& keys_;
    std::function<void(std::size_t)> on_wait_;
    std::size_t next_ = 0;
    bool released_ = false;
};

struct StringSink final : term::ByteSink {
    void write(std::string_view bytes) override { written.append(bytes); }
    std::string written;
};

struct CountingSink final : term::ByteSink {
    void write(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

// The terminal display, with a cell grid beside it that shows what each
// frame leaves on the screen.
class RecordingDisplay final : public Display {
public:
    RecordingDisplay() : terminal_(sink_, term::Charset::utf8, {SCREEN_ROWS, SCREEN_COLUMNS}) {}

    void set_cursor(int row, int column) override {
        terminal_.set_cursor(row, column);
        memory_.set_cursor(row, column);
    }
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override {
        terminal_.write_cells(character, attribute, count);
        memory_.write_cells(character, attribute, count);
    }
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override {
        terminal_.blank_rect(top, left, bottom, right, attribute);
        memory_.blank_rect(top, left, bottom, right, attribute);
    }
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override {
        terminal_.scroll_up(top, left, bottom, right, lines, attribute);
        memory_.scroll_up(top, left, bottom, right, lines, attribute);
    }
    void beep() override {
        terminal_.beep();
        memory_.beep();
    }
    void flush() override {
        terminal_.flush();
        Frame frame;
        frame.label = label;
        frame.bytes = std::move(sink_.written);
        // A moved-from string has an unspecified value, so it is cleared before the next frame
        // appends.
        sink_.written.clear();
        frame.screen.cells = memory_.cells;
        frame.screen.cursor_row = memory_.cursor_row;
        frame.screen.cursor_column = memory_.cursor_column;
        // memory_.beeps is a running total: with 3 seen before and 5 now, this frame rang 2.
        frame.screen.beeps = memory_.beeps - beeps_seen_;
        beeps_seen_ = memory_.beeps;
        frames.push_back(std::move(frame));
        if (frames.size() == 1) label = "start: list";  // then each wait names its key
    }

    std::string label = "start: banner";
    std::vector<Frame> frames;

private:
    StringSink sink_;
    term::TerminalDisplay terminal_;
    MemoryDisplay memory_;
    int beeps_seen_ = 0;
};

long long thread_cpu_nanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

}  // namespace

// Gives 47 keys, a repeated key taking one entry for each press. Order matters, as each key acts
// on the state the earlier ones left.
std::vector<ScenarioKey> standard_scenario() {
    std::vector<ScenarioKey> keys;
    const auto add = [&](const char* name, KeyPress press, int times = 1) {
        for (int k = 0; k < times; ++k) keys.push_back({name, press});
    };
    add("Down", pc::down, 19);
    add("Down", pc::down);
    add("Right", pc::right);
    add("PgDn", pc::page_down, 6);
    add("Home", pc::home, 2);
    add("Up", pc::up);
    // The temporary string lives until add returns, and add copies the name, so the pointer need
    // not last longer.
    for (const char c : std::string_view("EPSON F"))
        add(c == ' ' ? "Space" : std::string(1, c).c_str(), pc::key(c));
    add("Enter", pc::enter);
    add("Down", pc::down, 5);
    add("Enter", pc::enter);
    add("F3", pc::f3);
    add("N", pc::key('N'));
    add("0", pc::key('0'));
    return keys;
}

std::vector<Frame> record_scenario() {
    const std::vector<ScenarioKey> keys = standard_scenario();
    RecordingDisplay display;
    // The label is set at the wait, before the key is handled, so the frame that key leads to
    // carries its name.
    SteppedKeys source(keys, [&](std::size_t next) {
        if (next < keys.size()) display.label = keys[next].name;
    });
    FakeClock clock;
    Program program(display, source, clock, builtin_printer_table());
    run_program(program);
    // frames is a member of a local object, which a plain return would copy.
    return std::move(display.frames);
}

void time_scenario(const std::function<void(std::size_t, long long)>& on_key) {
    const std::vector<ScenarioKey> keys = standard_scenario();
    CountingSink sink;
    term::TerminalDisplay display(sink, term::Charset::utf8, {SCREEN_ROWS, SCREEN_COLUMNS});
    long long last = thread_cpu_nanoseconds();
    // Each wait closes the work since the previous one: index 0 is the start, index 1 the first
    // key's work, and the call after the run gives the last key's.
    SteppedKeys source(keys, [&](std::size_t next) {
        const long long now = thread_cpu_nanoseconds();
        on_key(next, now - last);
        last = now;
    });
    FakeClock clock;
    Program program(display, source, clock, builtin_printer_table());
    run_program(program);
    // The last key ends the program: its frame is the cleared screen.
    on_key(keys.size(), thread_cpu_nanoseconds() - last);
}

}  // namespace scrivo::bench
