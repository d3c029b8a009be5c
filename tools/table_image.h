#pragma once
// Lays the printer source out as the table image that the program reads in
// place, and writes that image as a C++ source file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/printer_source.h"

namespace scrivo::table {

// One stretch of the image, for the generated file's summary.
struct Region {
    std::string name;
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t items = 0;  // entries, records or distinct texts
};

struct TableImage {
    std::vector<std::uint8_t> bytes;
    std::vector<Region> regions;  // in image order
};

// The image: the index of entry offsets closed by 0xFFFF, the entry count,
// the entries (name, NUL, record offset), the 41-byte records in order of
// first use by the entries, then the pool in five runs (definition, font
// style, pitch, notes and type texts), each text once per run in order of
// first use, and zero bytes up to a multiple of 16. Throws SourceError when
// an offset would not fit in 16 bits.
TableImage lay_out_table(const PrinterSource& source);

// The C++ source of the built-in table: builtin_printer_table() over the
// image as one constant byte array. Its first line says it is generated and
// from what; it holds no timestamp.
std::string table_image_cpp(const TableImage& image, std::string_view source_name);

}  // namespace scrivo::table
