/*
 * Reduces a text from outside and every name in the table to bare letters and digits before
 * comparing them, and turns a stored name into UTF-8.
 */
#include "app/printer_names.h"

#include <string>

#include "screen/cp437.h"

namespace scrivo {
namespace {

// The letters and digits of a text, lower-cased; every other byte dropped.
std::string letters_and_digits(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        // Tests c as it came in: an upper-case letter, already added above in lower case, fails
        // here and is not added twice.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

}  // namespace

std::vector<int> printers_fitting(const PrinterTable& table, std::string_view text) {
    const std::string wanted = letters_and_digits(text);
    // Every name begins with the empty string, so without this return a text like "--" would fit
    // the whole list.
    if (wanted.empty()) return {};
    std::vector<int> exact, starting, containing;
    for (int i = 0; i < table.entry_count(); ++i) {
        const std::string name =
            letters_and_digits(reinterpret_cast<const char*>(table.entry_name(static_cast<unsigned>(i))));
        if (name == wanted) exact.push_back(i);
        if (name.starts_with(wanted)) starting.push_back(i);
        if (name.find(wanted) != std::string::npos) containing.push_back(i);
    }
    // An exact name is also in the other two lists, so the narrowest list must be tried first.
    if (!exact.empty()) return exact;
    if (!starting.empty()) return starting;
    return containing;
}

std::string printer_name(const PrinterTable& table, int entry) {
    std::string name;
    for (const std::uint8_t* c = table.entry_name(static_cast<unsigned>(entry)); *c != 0; ++c) {
        append_cp437_utf8(name, *c);
    }
    // For a name of blanks only, the search gives npos, and npos + 1 wraps to 0: the whole name
    // goes.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace scrivo
