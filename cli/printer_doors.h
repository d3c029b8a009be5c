#pragma once
// The doors straight to one printer on the command line: NAME (both
// programs), and for the terminal program --show NAME, --list and --ascii.
// They are taken out of the arguments first; the rest goes to
// answer_arguments as every program's command line does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace scrivo::cli {

struct Doors {
    std::optional<std::string> name;  // NAME, or the name after --show
    bool show = false;                // --show: the printer's screen as text
    bool list = false;                // --list: every name, one a line
    bool ascii = false;               // --ascii: text in ASCII whatever the locale
    std::vector<const char*> rest;    // the program's name and the other arguments
    std::optional<Answer> refusal;    // the doors used wrongly: status 2 and why
};

// `text_doors`: the program takes --show, --list and --ascii (the window
// program takes NAME alone). NAME is an argument that does not begin with
// '-' and is not empty.
Doors take_doors(int argc, const char* const* argv, const ProgramText& program, bool text_doors);

// The line a program says when NAME fits no printer, pointing to --list.
std::string no_printer_fits(std::string_view program, std::string_view name);

}  // namespace scrivo::cli
