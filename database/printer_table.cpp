/*
 * Reaches a printer's record offset by measuring the NUL-terminated name stored before it.
 */
#include "database/printer_table.h"

#include <cstring>

namespace scrivo {

TableOffset PrinterTable::entry_record(unsigned i) const {
    const TableOffset name = word_at(2 * i);
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text_at(name)));
    // A 4-byte name at 500 puts this word at 505.
    return word_at(name + length + 1);
}

}  // namespace scrivo
