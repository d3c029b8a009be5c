#pragma once
#include "app/detail_screen.h"
#include "app/list_view.h"
#include "app/name_search.h"
#include "app/screen_watcher.h"
#include "database/printer_table.h"
#include "keyboard/keyboard.h"
#include "platform/clock.h"
#include "screen/screen_writer.h"

namespace scrivo {

// The whole program's state: the subsystems wired to one display, one
// keyboard, one clock and one printer table. Tests build a fresh one per case.
struct Program {
    Program(Display& display_, KeySource& keys, Clock& clock_, const PrinterTable& table_)
        : display(display_), clock(clock_), screen(display_), keyboard(keys, display_), table(table_) {}

    Display& display;
    Clock& clock;
    ScreenWriter screen;
    Keyboard keyboard;
    const PrinterTable& table;

    ListState list;
    SearchBuffer search;
    DetailFlags detail;

    // Told what the program shows; none for back ends that do not follow it.
    ScreenWatcher* watcher = nullptr;
    void tell(Showing screen, int printer = -1) const {
        if (watcher != nullptr) watcher->showing(screen, printer);
    }
};

}  // namespace scrivo
