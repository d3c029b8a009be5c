#pragma once
// The real program in a pseudo-terminal of 80x25, as a user starts it:
// what it costs to start, to sit idle, and in memory.
#include <string>

namespace scrivo::bench {

struct PtyFigures {
    double banner_ms = 0;         // from fork and exec to the banner's text arriving
    double list_ms = 0;           // to the list screen (after the banner's second)
    double idle_cpu_seconds = 0;  // CPU used while idle on the list for idle_seconds
    double idle_seconds = 0;
    long peak_rss_kib = 0;  // the most resident memory, from the kernel's accounting
    int exit_status = -1;   // after "0"
};

// Starts program, answers its terminal queries as a terminal does, waits for
// the list screen, measures idle_seconds of idleness (0: none), types "0".
PtyFigures run_in_pty(const std::string& program, double idle_seconds);

}  // namespace scrivo::bench
