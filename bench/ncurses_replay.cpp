// Draws a sequence of screens with ncurses on a pseudo-terminal and prints
// how many bytes ncurses wrote for each, one number a line. ncurses gets its
// full optimiser: cursor-movement optimisation, and line shifts through
// scroll regions and insert/delete line (idlok). The terminal is
// xterm-256color in a UTF-8 locale, 80x25; what ncurses sends to set the
// terminal up and clear it before the first screen is left out.
//
//   scrivo-ncurses-replay SCREENS-FILE
#define _XOPEN_SOURCE_EXTENDED 1
#include <ncursesw/curses.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "bench/screens_file.h"

namespace {

using namespace scrivo::bench;

// Reads the pseudo-terminal's other side and counts the bytes up to each NUL,
// which the replayer writes after each screen (ncurses itself never sends one).
class Counter {
public:
    explicit Counter(int master) : master_(master), thread_([this] { run(); }) {}
    ~Counter() { thread_.join(); }

    long next() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !counts_.empty() || done_; });
        if (counts_.empty()) return -1;
        const long n = counts_.front();
        counts_.pop_front();
        return n;
    }

private:
    void run() {
        char buffer[4096];
        long count = 0;
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\0') {
                    ++count;
                    continue;
                }
                std::lock_guard lock(mutex_);
                counts_.push_back(count);
                count = 0;
                ready_.notify_one();
            }
        }
        std::lock_guard lock(mutex_);
        done_ = true;
        ready_.notify_one();
    }

    int master_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<long> counts_;
    bool done_ = false;
    std::thread thread_;
};

attr_t attributes_of(std::uint8_t style) {
    attr_t a = A_NORMAL;
    if (style & 1) a |= A_BOLD;
    if (style & 2) a |= A_UNDERLINE;
    if (style & 4) a |= A_BLINK;
    if (style & 8) a |= A_REVERSE;
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCREENS-FILE\n", argv[0]);
        return 2;
    }
    const std::vector<FileScreen> screens = read_screens(argv[1]);
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) std::setlocale(LC_ALL, "en_US.UTF-8");

    int master = -1;
    int slave = -1;
    winsize size{FILE_ROWS, FILE_COLUMNS, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        std::perror("openpty");
        return 1;
    }
    termios modes{};
    tcgetattr(slave, &modes);
    cfmakeraw(&modes);  // the bytes as ncurses writes them, no newline translation
    tcsetattr(slave, TCSANOW, &modes);

    Counter counter(master);
    // The size comes from the pseudo-terminal, not from the environment.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    FILE* out = fdopen(dup(slave), "w");
    FILE* in = fdopen(dup(slave), "r");
    SCREEN* screen = newterm("xterm-256color", out, in);
    if (screen == nullptr) {
        std::fprintf(stderr, "ncurses: no xterm-256color terminal description\n");
        return 1;
    }
    raw();
    noecho();
    nonl();
    idlok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    typeahead(-1);
    const auto end_of_screen = [&] {
        fflush(out);
        [[maybe_unused]] const ssize_t n = write(slave, "", 1);
        return counter.next();
    };
    refresh();  // the set-up and the clear screen
    end_of_screen();

    for (const FileScreen& s : screens) {
        for (int r = 0; r < FILE_ROWS; ++r) {
            cchar_t row[FILE_COLUMNS];
            for (int c = 0; c < FILE_COLUMNS; ++c) {
                const wchar_t text[2] = {static_cast<wchar_t>(s.cells[r][c].code_point), L'\0'};
                setcchar(&row[c], text, attributes_of(s.cells[r][c].style), 0, nullptr);
            }
            mvadd_wchnstr(r, 0, row, FILE_COLUMNS);
        }
        move(s.cursor_row, s.cursor_column);
        refresh();
        for (int b = 0; b < s.beeps; ++b) beep();
        std::printf("%ld\n", end_of_screen());
    }
    endwin();
    delscreen(screen);
    fclose(out);
    fclose(in);
    close(slave);  // the counter sees the end of output
    return 0;
}
