/*
 * Answers --help, --version and unknown arguments in place of running the program.
 * answer_arguments judges the arguments and builds an Answer but writes nothing; deliver then
 * writes its two texts and settles the exit status. A nullopt from the first means there is
 * nothing to deliver.
 */
#include "cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/quoted.h"
#include "cli/version.h"

namespace scrivo::cli {
namespace {

enum class Request { help, version, unknown };

Request request_of(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return Request::help;
    if (argument == "--version" || argument == "-V") return Request::version;
    return Request::unknown;
}

}  // namespace

std::optional<Answer> answer_arguments(int argc, const char* const* argv, const ProgramText& program) {
    if (argc <= 1) return std::nullopt;
    const std::string name(program.name);
    // The whole line is checked before anything is answered, so --help --bogus is refused with
    // status 2.
    for (int i = 1; i < argc; ++i) {
        if (request_of(argv[i]) == Request::unknown) {
            return Answer{EXIT_USAGE, "",
                          name + ": unknown argument " + quoted(argv[i]) + "; see '" + name + " --help'\n",
                          name};
        }
    }
    if (request_of(argv[1]) == Request::help) return Answer{0, std::string(program.usage), "", name};
    return Answer{0, name + " (SCRIVO Printers) " + SCRIVO_VERSION + "\n", "", name};
}

int deliver(const Answer& answer) {
    // The flush makes a full disk show up here, since a buffered fwrite can succeed before the
    // data is written.
    const bool written = std::fwrite(answer.out.data(), 1, answer.out.size(), stdout) == answer.out.size() &&
                         std::fflush(stdout) == 0;
    if (!written) {
        // A reader that went away (a closed pipe) is no fault worth a word; a full disk is.
        if (errno != EPIPE)
            std::fprintf(stderr, "%s: write error: %s\n", answer.program.c_str(), std::strerror(errno));
        return 1;
    }
    // An empty text counts as written: 0 bytes asked, 0 bytes reported.
    const bool said = std::fwrite(answer.err.data(), 1, answer.err.size(), stderr) == answer.err.size();
    return said ? answer.status : 1;
}

}  // namespace scrivo::cli
