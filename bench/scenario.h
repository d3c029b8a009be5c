#pragma once
// The standard scenario: the program on the terminal display, fed one key at
// a time, so that every key gives one frame.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/key_source.h"
#include "memory/memory_display.h"
#include "terminal/terminal_display.h"

namespace scrivo::bench {

struct ScenarioKey {
    std::string name;
    KeyPress press;
};

// Start, 19 x Down, Down, Right, PgDn x 6, Home Home Up, "EPSON F", Enter,
// Down x 5, Enter, F3 then N, 0.
std::vector<ScenarioKey> standard_scenario();

using Cells = CellRows;

// What a frame leaves on the screen.
struct Screen {
    Cells cells;
    int cursor_row = 0;
    int cursor_column = 0;
    int beeps = 0;  // bells rung in the frame
};

struct Frame {
    std::string label;  // the key that led to it, or the start's two frames
    std::string bytes;  // what the terminal display wrote
    Screen screen;
};

// Runs the scenario once and returns every frame, the start's two first
// (the banner, then the list).
std::vector<Frame> record_scenario();

// Runs the scenario once, writing to a sink that only counts, and calls
// on_key(index, cpu_nanoseconds) with the thread CPU time each frame took
// (index 0: the start up to the list screen).
void time_scenario(const std::function<void(std::size_t, long long)>& on_key);

}  // namespace scrivo::bench
