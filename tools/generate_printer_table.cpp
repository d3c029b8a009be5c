// printer-table-generator SOURCE OUTPUT: reads the readable printer source
// and writes the C++ file that builds the table image into the program. Bad
// source is refused with a message naming the printer and the field; nothing
// is written then and the exit status is 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/printer_source.h"
#include "tools/table_image.h"

namespace {

constexpr const char* PROGRAM = "printer-table-generator";

int refuse(const std::string& message) {
    std::cerr << PROGRAM << ": " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << PROGRAM << " SOURCE OUTPUT\n";
        return 2;
    }
    const std::string source_name = argv[1];
    const std::string output_name = argv[2];

    std::ifstream in(source_name, std::ios::binary);
    if (!in) return refuse(source_name + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();

    std::string cpp;
    try {
        const scrivo::table::PrinterSource source =
            scrivo::table::parse_printer_source(text.str(), source_name);
        try {
            cpp = scrivo::table::table_image_cpp(scrivo::table::lay_out_table(source), source_name);
        } catch (const scrivo::table::SourceError& e) {
            return refuse(source_name + ": " + e.what());
        }
    } catch (const scrivo::table::SourceError& e) {
        return refuse(e.what());
    }

    // Written beside the output and renamed into place, so that a failed
    // write never leaves half a file that the build would take as current.
    const std::string partial = output_name + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << cpp;
        if (!out.flush()) {
            std::remove(partial.c_str());
            return refuse(output_name + ": cannot be written");
        }
    }
    if (std::rename(partial.c_str(), output_name.c_str()) != 0) {
        std::remove(partial.c_str());
        return refuse(output_name + ": cannot be written");
    }
    return 0;
}
