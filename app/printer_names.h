#pragma once
// Naming a printer from outside the screens (the command line, a page's
// address): one matcher for every such door. It compares letters and digits
// only, case ignored, so that "fx80", "FX-80" and "fx 80" all name the
// Epson FX-80.
#include <string>
#include <string_view>
#include <vector>

#include "database/printer_table.h"

namespace scrivo {

// The entries that fit `text`, in list order: the name that equals it, if
// one does; otherwise the names that begin with it; otherwise those that
// contain it. One entry: that printer; several: no printer is picked; none:
// nothing fits (a text with no letter or digit fits nothing).
std::vector<int> printers_fitting(const PrinterTable& table, std::string_view text);

// Entry `entry`'s name as UTF-8, without the trailing blanks some names have,
// for a title, an address or a line of text.
std::string printer_name(const PrinterTable& table, int entry);

}  // namespace scrivo
