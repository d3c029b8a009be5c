#pragma once
// The readable printer source (data/printers.txt) and its parser. The format
// is described at the top of that file.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "database/printer_table.h"

namespace scrivo::table {

// Bad source. The message names the line, the printer and the field.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The short feature names of the source, bit 0 first.
inline constexpr std::array<std::string_view, FEATURE_COUNT> FEATURE_NAMES = {
    "bold",           // 0  Bold
    "underline",      // 1  Underline
    "dbl-underline",  // 2  Double Underline
    "graphics",       // 3  Line Draw/Graphics
    "super-sub",      // 4  Super/Subscript
    "type-thru",      // 5  Type-thru
    "advance",        // 6  Advance Up/Dn/Ln
    "overstrike",     // 7  Overstrike
    "redline",        // 8  Redline/Strikeout
    "lpi",            // 9  6/8 LPI
    "hmi",            // 10 HMI
    "microspace",     // 11 Microspacing
    "foreign",        // 12 Foreign Characters
};

// Greatest text lengths, which the detail screen's layout relies on.
inline constexpr std::size_t MIN_NAME = 8;
inline constexpr std::size_t MAX_NAME = 34;
inline constexpr std::size_t MAX_TYPE = 11;
inline constexpr std::size_t MAX_DEFINITION = 31;
inline constexpr std::size_t MAX_STYLE = 34;
inline constexpr std::size_t MAX_PITCH = 11;
inline constexpr std::size_t MAX_NOTES = 313;

// 0x04 takes a byte of a text but prints nothing; NL ends a notes line.
inline constexpr char BYTE_SILENT = 0x04;
inline constexpr char BYTE_NL = 0x0A;

struct Font {
    std::string style;
    std::string pitch;

    friend auto operator<=>(const Font&, const Font&) = default;
};

struct Record {
    std::string owner;  // the printer whose block holds the record, for messages
    std::string type;
    std::string definition;
    std::array<Font, FONT_COUNT> fonts;
    std::uint16_t features = 0;
    std::string notes;
    char disk = '1';
};

struct Printer {
    std::string name;
    std::size_t record = 0;  // index into PrinterSource::records
};

struct PrinterSource {
    std::vector<Printer> printers;  // display order
    std::vector<Record> records;    // in the order of the blocks that hold them
};

// Parses and checks the whole source; throws SourceError at the first fault.
// source_name prefixes every message.
PrinterSource parse_printer_source(std::string_view text, std::string_view source_name);

// The display order of names: <0, 0 or >0. Case is ignored, runs of digits
// that meet are compared as numbers, and a prefix comes first.
int compare_display_names(std::string_view a, std::string_view b);

// A text as the source writes it: \n, \x04, \\ and a \x20 for a blank at
// either end, so that messages show every byte.
std::string escape_text(std::string_view text);

}  // namespace scrivo::table
