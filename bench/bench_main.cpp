// make bench: the standard scenario through the terminal display, frame by
// frame, against ncurses drawing the same screens and against a floor; then
// CPU time per key, and the real program in a pseudo-terminal: start-up
// time, idle CPU, peak memory. Prints figures; asserts nothing.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/lower_bound.h"
#include "bench/pty_run.h"
#include "bench/scenario.h"
#include "bench/screens_file.h"
#include "screen/cp437.h"
#include "terminal/sequences.h"
#include "terminal/terminal_display.h"

namespace scrivo::bench {
namespace {

constexpr int CPU_RUNS = 301;  // the first is a warm-up and not counted
constexpr int START_RUNS = 5;
constexpr double IDLE_SECONDS = 10;

FileScreen file_screen(const Screen& s) {
    FileScreen f;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const Cell cell = s.cells[r][c];
            // Character 0 goes into the file as a blank instead of through the code page table.
            f.cells[r][c].code_point = cell.character == 0 ? u' ' : cp437_to_unicode[cell.character];
            f.cells[r][c].style = style_bits(cell.attribute);
        }
    }
    f.cursor_row = s.cursor_row;
    f.cursor_column = s.cursor_column;
    f.beeps = s.beeps;
    return f;
}

// ncurses' bytes per screen, from the replayer; empty if it cannot run.
std::vector<long> ncurses_bytes(const std::vector<Frame>& frames) {
    std::vector<FileScreen> screens;
    for (const Frame& f : frames) screens.push_back(file_screen(f.screen));
    // mkstemp writes the name it picks over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/scrivo-bench-screens-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    // Only the name is needed from here on; write_screens and the replayer are both given the
    // path.
    close(fd);
    write_screens(path, screens);
    std::vector<long> counts;
    const std::string command = std::string(SCRIVO_NCURSES_REPLAY) + " " + path;
    if (FILE* replay = popen(command.c_str(), "r")) {
        // Reads one count per screen, in frame order, and stops at the end of the output or at the
        // first thing that is not a number.
        for (long n; std::fscanf(replay, "%ld", &n) == 1;) counts.push_back(n);
        // pclose waits for the replayer to end, so the file is not removed while it may still be
        // reading.
        pclose(replay);
    }
    std::remove(path);
    // All or nothing: main indexes this list by frame number, so a short one would be read past
    // its end. A replayer that cannot be started also ends up here, because popen still succeeds
    // when the shell finds no such command, and no counts arrive.
    if (counts.size() != frames.size()) counts.clear();
    return counts;
}

// Works on its own copy, as sorting would disturb the caller's order. For an even count it takes
// the upper of the two middle values: of 300 samples, index 150, the 151st smallest; of 5 starts,
// index 2, the third.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A divisor of zero or below gives "-". That covers the -1 that main uses for a missing ncurses
// figure as well as a division by zero.
std::string ratio(double a, double b) {
    if (b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

}  // namespace
}  // namespace scrivo::bench

int main() {
    using namespace scrivo;
    using namespace scrivo::bench;

    const std::vector<Frame> frames = record_scenario();
    const std::vector<long> ncurses = ncurses_bytes(frames);

    // CPU per frame: the start (banner and list) counts as one.
    std::vector<std::vector<double>> cpu(frames.size());
    std::vector<double> cpu_total;
    for (int run = 0; run < CPU_RUNS; ++run) {
        double total = 0;
        time_scenario([&](std::size_t index, long long nanoseconds) {
            // The warm-up run adds nothing to the per-key samples, and the test after the scenario
            // keeps its total out too.
            if (run == 0) return;
            const double us = static_cast<double>(nanoseconds) / 1000.0;
            cpu[index + 1].push_back(us);  // frame 0 is the banner, drawn within the start
            total += us;
        });
        // One sum per run, so the total row shows the median of whole runs, which need not equal
        // the sum of the medians printed above it.
        if (run > 0) cpu_total.push_back(total);
    }

    const std::size_t frame_markers = term::seq::sync_begin.size() + term::seq::sync_end.size();
    std::printf("Standard scenario on the terminal display, 80x25, UTF-8: one frame per key.\n");
    std::printf(
        "bytes: written to the terminal; ncurses: the same screens through ncurses (xterm-256color,\n"
        "idlok) in a pseudo-terminal; floor: the least any encoder could send; CPU: median of %d runs.\n\n",
        CPU_RUNS - 1);
    std::printf("%3s  %-14s %7s %8s %7s %9s %9s %9s\n", "#", "key", "bytes", "ncurses", "floor", "/ncurses",
                "/floor", "CPU us");
    long total_bytes = 0, total_ncurses = 0, total_floor = 0, frames_synchronized = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const long bytes = static_cast<long>(f.bytes.size());
        // -1 stands for "no figure"; the printing below and ratio() both turn it into "-".
        const long theirs = ncurses.empty() ? -1 : ncurses[i];
        // The floor is reckoned from the screen before to this one. The first frame has no
        // predecessor and passes nullptr.
        const long floor =
            static_cast<long>(lower_bound_bytes(i == 0 ? nullptr : &frames[i - 1].screen, f.screen));
        total_bytes += bytes;
        total_ncurses += theirs;
        total_floor += floor;
        // Adds 1 for a frame that opens with the begin marker and 0 for the others; the "less
        // markers" row depends on this count.
        frames_synchronized += f.bytes.starts_with(term::seq::sync_begin);
        char cpu_text[32] = "";
        // The banner's list of samples stays empty, since timings are stored from index 1 on, so
        // its CPU column is left blank instead of showing 0.0.
        if (!cpu[i].empty()) std::snprintf(cpu_text, sizeof cpu_text, "%.1f", median(cpu[i]));
        std::printf("%3zu  %-14s %7ld %8s %7ld %9s %9s %9s\n", i, f.label.c_str(), bytes,
                    theirs < 0 ? "-" : std::to_string(theirs).c_str(), floor,
                    ratio(static_cast<double>(bytes), static_cast<double>(theirs)).c_str(),
                    ratio(static_cast<double>(bytes), static_cast<double>(floor)).c_str(), cpu_text);
    }
    // Without ncurses figures the loop has summed one -1 per frame; this restores the single value
    // that means "none" before the total and its ratios are printed.
    if (ncurses.empty()) total_ncurses = -1;
    char cpu_text[32];
    std::snprintf(cpu_text, sizeof cpu_text, "%.1f", median(cpu_total));
    std::printf("     %-14s %7ld %8s %7ld %9s %9s %9s\n", "total", total_bytes,
                total_ncurses < 0 ? "-" : std::to_string(total_ncurses).c_str(), total_floor,
                ratio(static_cast<double>(total_bytes), static_cast<double>(total_ncurses)).c_str(),
                ratio(static_cast<double>(total_bytes), static_cast<double>(total_floor)).c_str(), cpu_text);
    // Takes off one begin and one end marker per marked frame only: with 3 marked frames out of
    // 10, three pairs are subtracted, not ten.
    const long without_markers = total_bytes - frames_synchronized * static_cast<long>(frame_markers);
    std::printf("     %-14s %7ld %8s %7s %9s %9s\n", "less markers", without_markers, "", "",
                ratio(static_cast<double>(without_markers), static_cast<double>(total_ncurses)).c_str(),
                ratio(static_cast<double>(without_markers), static_cast<double>(total_floor)).c_str());
    std::printf(
        "(%ld frames carry %zu bytes of synchronized-output markers each, which ncurses does not send;\n"
        " frames under 256 bytes go without them)\n",
        frames_synchronized, frame_markers);
    if (ncurses.empty()) std::printf("(ncurses replayer did not run: %s)\n", SCRIVO_NCURSES_REPLAY);

    std::printf("\nThe program in a pseudo-terminal (80x25, TERM=xterm-256color, LANG=C.UTF-8):\n");
    std::vector<double> banner, list;
    long peak = 0;
    for (int run = 0; run < START_RUNS; ++run) {
        // These runs ask for no idle time; only their start-up times and peak memory are used.
        const PtyFigures f = run_in_pty(SCRIVO_PROGRAM, 0);
        banner.push_back(f.banner_ms);
        list.push_back(f.list_ms);
        // Memory is reported as the largest value of any run, unlike the times, which are medians.
        peak = std::max(peak, f.peak_rss_kib);
    }
    std::printf("  exec to banner        %8.1f ms (median of %d starts)\n", median(banner), START_RUNS);
    std::printf("  exec to list screen   %8.1f ms (the banner stays one second)\n", median(list));
    // A run of its own for the idle figure. Its start-up times stay out of the medians, already
    // printed, but its peak memory still counts.
    const PtyFigures idle = run_in_pty(SCRIVO_PROGRAM, IDLE_SECONDS);
    peak = std::max(peak, idle.peak_rss_kib);
    std::printf("  idle CPU              %8.6f s over %.0f s on the list screen\n", idle.idle_cpu_seconds,
                idle.idle_seconds);
    std::printf("  peak resident memory  %8ld KiB\n", peak);
    std::printf("  exit status after 0   %8d\n", idle.exit_status);
    // The status is 0 even if the ncurses column is empty or the measured program ended with
    // another status, which is only printed.
    return 0;
}
