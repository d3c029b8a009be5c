/*
 * Runs a program as the child of a new pseudo-terminal and plays the terminal for it, timing its
 * start-up, sampling its idle CPU use and collecting its exit figures. run_in_pty sets the order:
 * wait for two texts, drain through the idle period, type a key, reap the child. Output's waiting
 * and draining both go through read_some, which also answers queries, so replies go out only while
 * one of them runs.
 */
#include "bench/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace scrivo::bench {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time the process has used, in seconds, to the nanosecond where the
// kernel keeps scheduler statistics.
double cpu_seconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long nanoseconds = -1;
    // The first number in schedstat is nanoseconds on the CPU; if it can't be read, the loop below
    // sums fields 14 and 15 of stat, in clock ticks. At 100 ticks a second, 7 ticks give 0.07.
    if (schedstat >> nanoseconds) return static_cast<double>(nanoseconds) / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i >= 14) ticks += std::stoll(field);  // utime, stime
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The bytes from the program, read as they come; answers the device
// attributes query (CSI c) as an xterm-like terminal without the kitty
// keyboard protocol does.
class Output {
public:
    explicit Output(int master) : master_(master) {}

    // Reads until text has come; false after timeout_ms.
    bool wait_for(const std::string& text, int timeout_ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (seen_.find(text, from_) == std::string::npos) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0 || !read_some(left)) return false;
        }
        // Moves past the match, so the next wait finds only text that came after it.
        from_ = seen_.find(text, from_) + text.size();
        return true;
    }
    // Keeps reading (so the program never blocks on output) for a while.
    void drain_for(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            // The cast cuts off part milliseconds; adding 1 keeps the last poll from spinning on a
            // zero timeout.
            if (!read_some(static_cast<int>(left) + 1)) return;  // the program has ended
        }
    }

private:
    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        // A timeout is not the end of output: true sends the caller back to its own deadline
        // check.
        if (poll(&p, 1, timeout_ms) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen_.append(buffer, static_cast<std::size_t>(n));
        // Searches the gathered text, not just this buffer, so a query split between two reads is
        // still found; answered_ keeps it from being answered twice.
        while (seen_.find("\x1b[c", answered_) != std::string::npos) {
            answered_ = seen_.find("\x1b[c", answered_) + 3;
            [[maybe_unused]] const ssize_t w = write(master_, "\x1b[?62;22c", 9);
        }
        return true;
    }

    int master_;
    std::string seen_;
    std::size_t from_ = 0;
    std::size_t answered_ = 0;
};

}  // namespace

PtyFigures run_in_pty(const std::string& program, double idle_seconds) {
    PtyFigures figures;
    winsize size{25, 80, 0, 0};
    int master = -1;
    const auto start = Clock::now();
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) throw std::runtime_error("forkpty failed");
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit leaves stdio buffers copied from the parent unflushed,
        // and 127 becomes exit_status.
        _exit(127);
    }
    Output output(master);
    if (output.wait_for("how each printer handles fonts and features", 5000))
        figures.banner_ms = ms_since(start);
    if (output.wait_for("Exit; ", 5000)) figures.list_ms = ms_since(start);
    if (idle_seconds > 0) {
        output.drain_for(0.2);  // the last frame written
        const double before = cpu_seconds(child);
        output.drain_for(idle_seconds);
        figures.idle_cpu_seconds = cpu_seconds(child) - before;
        figures.idle_seconds = idle_seconds;
    }
    [[maybe_unused]] const ssize_t w = write(master, "0", 1);
    output.drain_for(0.3);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.peak_rss_kib = usage.ru_maxrss;
    // A death by signal is given as 128 plus its number, so signal 9 reads as 137.
    figures.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(master);
    return figures;
}

}  // namespace scrivo::bench
