// printer-table-dump: writes the built-in printer table image to standard
// output as raw bytes, for inspection with a hex viewer or comparison.
#include <cstdio>

#include "database/printer_table.h"

int main() {
    const auto image = scrivo::builtin_printer_table().image();
    if (std::fwrite(image.data(), 1, image.size(), stdout) != image.size() || std::fflush(stdout) != 0) return 1;
    return 0;
}
