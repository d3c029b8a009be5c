#pragma once
// The command line of the programs people run: scrivo-printers, scrivo-keys,
// scrivo-printers-window, scrivo-keys-window and printer-table-dump. Each
// answers --help and --version and refuses any other argument before it
// touches the terminal or opens a window, so a mistyped option never starts
// a full-screen program by surprise. The arguments they take for their work
// (scrivo-printers-window's --mono, scrivo-printers' --no-mouse and the
// printer doors, scrivo-keys' --mouse) each program takes out before it asks
// here. (The build's generators and the screenshot tool take files and
// options of their own.)
#include <optional>
#include <string>
#include <string_view>

namespace scrivo::cli {

// Exit status for a command line the program does not understand.
inline constexpr int EXIT_USAGE = 2;

struct ProgramText {
    std::string_view name;   // as typed: "scrivo-printers"
    std::string_view usage;  // the --help text, lines ending in '\n'
};

// What the program answers instead of running.
struct Answer {
    int status;
    std::string out;      // for standard output
    std::string err;      // for standard error
    std::string program;  // the program's name, for a message about the writing itself
};

// Every argument must be --help/-h or --version/-V; the first one that is
// not is refused, otherwise the first argument decides. No arguments:
// nullopt, the program runs.
std::optional<Answer> answer_arguments(int argc, const char* const* argv, const ProgramText& program);

// Writes the answer to standard output and standard error; its status,
// or 1 when the output could not be written (a closed pipe, a full disk: the
// latter is said on standard error).
int deliver(const Answer& answer);

}  // namespace scrivo::cli
