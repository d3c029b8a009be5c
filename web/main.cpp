// The program in a web page. The page (web/glue.js) starts it with
// scrivo_run and hands it each key and pointer event; the run's promise
// settles when the program ends, and the page offers to start it again. Where
// the picture stands on the page is the window's rule too (vga/picture_fit.h),
// asked for here.
#include <emscripten.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "app/lifecycle.h"
#include "app/printer_names.h"
#include "app/program.h"
#include "vga/picture_fit.h"
#include "web/web_session.h"

namespace {

scrivo::web::WebSession* running = nullptr;  // the session key events go to; none between runs

// Where the page writes a key event's code and key (UTF-8, each ended by a
// zero byte) before it calls scrivo_key_down or scrivo_key_up, and text for
// scrivo_text.
constexpr std::size_t TEXT_SIZE = 64;
char event_text[2][TEXT_SIZE];

std::string_view text(int which) { return {event_text[which], strnlen(event_text[which], TEXT_SIZE)}; }

// The printer the address names, for the next run (set by scrivo_set_opening).
std::string opening_name;

// Where the picture stands in the page's space for it, in device pixels, and
// the same as the page reads it: x, y, width, height, scale, whole (1 or 0).
scrivo::vga::PictureFit page_fit;
std::array<int, 6> fit_numbers;

}  // namespace

// The page's side (web/glue.js): what the program shows, for the address and the tab's title.
extern "C" void scrivo_js_showing(int screen, const char* name);

namespace {

class PageWatcher final : public scrivo::ScreenWatcher {
public:
    explicit PageWatcher(const scrivo::PrinterTable& table) : table_(table) {}
    void showing(scrivo::Showing screen, int printer) override {
        const std::string name =
            screen == scrivo::Showing::printer ? scrivo::printer_name(table_, printer) : "";
        if (screen == shown_ && name == name_) return;
        shown_ = screen;
        name_ = name;
        scrivo_js_showing(static_cast<int>(screen), name.c_str());
    }

private:
    const scrivo::PrinterTable& table_;
    scrivo::Showing shown_ = scrivo::Showing::help;
    std::string name_ = "-";
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* scrivo_event_text(int which) { return event_text[which]; }

// Runs the program from the banner to its end; returns its exit status.
EMSCRIPTEN_KEEPALIVE int scrivo_run(int mono, int still) {
    using namespace scrivo;
    web::WebSession session(mono ? vga::Look::mono : vga::Look::colour, !still);
    const PrinterTable& table = builtin_printer_table();
    Program program(session, session, session, table);
    PageWatcher watcher(table);
    program.watcher = &watcher;
    Opening opening;
    if (!opening_name.empty()) opening = {printers_fitting(table, opening_name), opening_name};
    opening_name.clear();
    running = &session;
    const int status = run_program(program, opening);
    session.end();
    running = nullptr;
    return status;
}

// The printer the address names (UTF-8, in event text 0), for the next run; none fits: the status line
// says so until the first key. Several: as on the command line.
EMSCRIPTEN_KEEPALIVE void scrivo_set_opening() { opening_name = std::string(text(0)); }

// The monochrome control: the look of the running program.
EMSCRIPTEN_KEEPALIVE void scrivo_set_look(int mono) {
    if (running) running->set_look(mono ? scrivo::vga::Look::mono : scrivo::vga::Look::colour);
}

// The page went to the background (1) or came back (0).
EMSCRIPTEN_KEEPALIVE void scrivo_set_hidden(int hidden) {
    if (running) running->set_hidden(hidden != 0);
}

// A keydown event, with the modifiers held and the locks on (1 or 0 each);
// the answer is 1 when the page keeps the key from the browser.
EMSCRIPTEN_KEEPALIVE int scrivo_key_down(int shift, int ctrl, int alt, int alt_graph, int meta, int caps_lock,
                                         int num_lock) {
    if (!running) return 0;
    const scrivo::PcModifiers m{.shift = shift != 0,
                                .ctrl = ctrl != 0,
                                .alt = alt != 0,
                                .caps_lock = caps_lock != 0,
                                .num_lock = num_lock != 0,
                                .alt_graph = alt_graph != 0,
                                .meta = meta != 0};
    return running->key_down(text(0), text(1), m) ? 1 : 0;
}

// Text typed into the page's text field (UTF-8, in event text 0), which no key event says.
EMSCRIPTEN_KEEPALIVE void scrivo_text() {
    if (running) running->typed_text(text(0));
}

// The page's space for the picture changed (device pixels): where the picture stands in it now.
EMSCRIPTEN_KEEPALIVE const int* scrivo_fit(int space_width, int space_height) {
    const scrivo::vga::PictureFit& f = page_fit = scrivo::vga::fit_picture(space_width, space_height);
    fit_numbers = {f.x, f.y, f.width, f.height, f.scale, f.whole ? 1 : 0};
    return fit_numbers.data();
}

// The cell under a point of the space (device pixels, fractions allowed) as row * 80 + column, or -1
// off the picture.
EMSCRIPTEN_KEEPALIVE int scrivo_cell_at(double x, double y) {
    const auto cell = scrivo::vga::cell_at(page_fit, x, y);
    return cell ? cell->row * scrivo::SCREEN_COLUMNS + cell->column : -1;
}

// The primary button (a finger, a pen's tip) went down on a cell; clicks: 2 for the second press of a
// double click. A cell off the screen (-1) drops the event.
EMSCRIPTEN_KEEPALIVE void scrivo_pointer_down(int row, int column, int clicks) {
    if (running) running->pointer_down(row, column, clicks);
}

EMSCRIPTEN_KEEPALIVE void scrivo_pointer_up(int row, int column) {
    if (running) running->pointer_up(row, column);
}

// pointercancel: the browser took the press over.
EMSCRIPTEN_KEEPALIVE void scrivo_pointer_cancel() {
    if (running) running->pointer_cancelled();
}

// One wheel notch at a cell: up (1) is away from the user.
EMSCRIPTEN_KEEPALIVE void scrivo_wheel(int row, int column, int up) {
    if (running)
        running->wheel(row, column, up ? scrivo::PointerAction::wheel_up : scrivo::PointerAction::wheel_down);
}

// A keyup event; `alt_held` is whether an Alt key is still down.
EMSCRIPTEN_KEEPALIVE int scrivo_key_up(int alt_held) {
    if (!running) return 0;
    return running->key_up(text(0), alt_held != 0) ? 1 : 0;
}

}  // extern "C"
