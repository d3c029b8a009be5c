#include "database/printer_table.h"

namespace scrivo {

// Placeholder until the generated table image is built in.
const PrinterTable& builtin_printer_table() {
    static const PrinterTable table{std::span<const std::uint8_t>{}};
    return table;
}

}  // namespace scrivo
