#pragma once
#include "app/lifecycle.h"
#include "app/program.h"
#include "memory/fake_clock.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"

namespace scrivo::testing {

// A program on the in-memory back end, with the built-in printer table
// unless another is given.
struct Harness {
    explicit Harness(const PrinterTable& table);
    Harness();

    MemoryDisplay display;
    ScriptedKeys keys;
    FakeClock clock{12 * 3600 * 100};
    Program program;

    // Runs the whole program until it ends (true, with its exit status in
    // exit_status) or waits for a key after the script ran out (false).
    bool run(const Opening& opening = {});
    // Runs the main loop from the list screen's start, without the banner,
    // until the script runs out.
    void run_main_loop_until_keys_run_out();

    int exit_status = -1;
};

}  // namespace scrivo::testing
