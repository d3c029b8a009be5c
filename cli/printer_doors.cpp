/*
 * Splits a command line into the doors and a remainder for answer_arguments. take_doors walks the
 * arguments once from left to right and stops at a misuse inside the loop, so refusal has to be
 * looked at before the other fields, which may be half filled. no_printer_fits words the failure
 * of a name that matched nothing.
 */
#include "cli/printer_doors.h"

#include <string_view>

#include "cli/quoted.h"

namespace scrivo::cli {

Doors take_doors(int argc, const char* const* argv, const ProgramText& program, bool text_doors) {
    Doors d;
    const std::string name(program.name);
    const auto refuse = [&](const std::string& why) {
        d.refusal = Answer{EXIT_USAGE, "", name + ": " + why + "; see '" + name + " --help'\n", name};
    };
    // The program's name stays first because answer_arguments starts judging at index 1.
    d.rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool is_name = !a.empty() && a[0] != '-';
        if (text_doors && a == "--show") {
            if (i + 1 == argc) {
                refuse("--show needs a printer's name");
                return d;
            }
            d.show = true;
            if (d.name) {
                refuse("one printer at a time: " + quoted(*d.name) + " and " + quoted(argv[i + 1]));
                return d;
            }
            // The next argument is taken whatever it looks like, so --show --list asks for a
            // printer called --list.
            d.name = argv[++i];
        } else if (text_doors && a == "--list") {
            d.list = true;
        } else if (text_doors && a == "--ascii") {
            d.ascii = true;
        } else if (is_name) {
            if (d.name) {
                refuse("one printer at a time: " + quoted(*d.name) + " and " + quoted(a));
                return d;
            }
            d.name = std::string(a);
        } else {
            d.rest.push_back(argv[i]);
        }
    }
    // Checked after the loop so that --list fx80 and fx80 --list are refused alike.
    if (d.list && d.name) refuse("--list takes no printer's name");
    return d;
}

std::string no_printer_fits(std::string_view program, std::string_view name) {
    return std::string(program) + ": no printer fits " + quoted(name) + "; see 'scrivo-printers --list'\n";
}

}  // namespace scrivo::cli
