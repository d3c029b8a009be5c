/*
 * Runs a Program on in-memory devices and turns ScriptExhausted, the exception that stops it once
 * the scripted keys are used up, into an ordinary return.
 */
#include "tests/support/harness.h"

namespace scrivo::testing {

Harness::Harness(const PrinterTable& table) : program(display, keys, clock, table) {}
Harness::Harness() : Harness(builtin_printer_table()) {}

bool Harness::run(const Opening& opening) {
    try {
        exit_status = run_program(program, opening);
        return true;
    } catch (const ScriptExhausted&) {
        // exit_status keeps its earlier value here, -1 on a fresh harness.
        return false;
    }
}

void Harness::run_main_loop_until_keys_run_out() {
    try {
        program.screen.put_char(CC_CLEAR);
        run_main_loop(program);
    } catch (const ScriptExhausted&) {
    }
}

}  // namespace scrivo::testing
