// printer-table-dump: writes the built-in printer table image to standard
// output as raw bytes, for inspection with a hex viewer or comparison.
#include <unistd.h>

#include <cstdio>

#include "cli/command_line.h"
#include "cli/usage_texts.h"
#include "database/printer_table.h"

int main(int argc, char** argv) {
    using namespace scrivo;
    if (const auto answer =
            cli::answer_arguments(argc, argv, {"printer-table-dump", cli::TABLE_DUMP_USAGE})) {
        return cli::deliver(*answer);
    }
    // Binary on a terminal shows as noise and can leave it in a strange mode.
    if (isatty(STDOUT_FILENO)) {
        std::fputs("printer-table-dump: will not write binary to a terminal; redirect it\n", stderr);
        return cli::EXIT_USAGE;
    }
    const auto image = builtin_printer_table().image();
    if (std::fwrite(image.data(), 1, image.size(), stdout) != image.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
