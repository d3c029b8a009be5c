/*
 * Turns a list of test printers into a table source, has the program's own generator lay out the
 * bytes, and keeps them beside a PrinterTable built on them. The constructor from names only fills
 * in default records and then takes the same path.
 */
#include "tests/support/test_table.h"

#include <algorithm>
#include <stdexcept>

#include "tools/table_image.h"

namespace scrivo::testing {

namespace {

// A NUL ends a name in the image, so one inside the text would cut it short for a reader.
void refuse_nul(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw std::invalid_argument("NUL inside a text");
}

table::Record source_record(const TestPrinter& printer) {
    const TestRecord& r = printer.record;
    table::Record record{printer.name, r.type, r.definition, {}, r.features, r.notes, r.disk};
    for (int font = 0; font < FONT_COUNT; ++font)
        record.fonts[font] = {r.fonts[font].style, r.fonts[font].pitch};
    for (const std::string* text : {&printer.name, &r.type, &r.definition, &r.notes}) refuse_nul(*text);
    for (const table::Font& font : record.fonts) {
        refuse_nul(font.style);
        refuse_nul(font.pitch);
    }
    return record;
}

// The image as the program's table generator lays it out; printers with
// equal records share one.
std::vector<std::uint8_t> lay_out_image(const std::vector<TestPrinter>& printers) {
    if (printers.empty()) throw std::invalid_argument("a table needs at least one printer");
    table::PrinterSource source;
    std::vector<const TestRecord*> distinct;
    for (const TestPrinter& printer : printers) {
        const auto found = std::find_if(distinct.begin(), distinct.end(),
                                        [&](const TestRecord* r) { return *r == printer.record; });
        // For a new record find_if returns the end, so the index equals distinct.size(), the slot
        // that the push_backs below fill. Records A, B, A give the indexes 0, 1, 0.
        source.printers.push_back({printer.name, static_cast<std::size_t>(found - distinct.begin())});
        if (found == distinct.end()) {
            distinct.push_back(&printer.record);
            source.records.push_back(source_record(printer));
        }
    }
    try {
        return table::lay_out_table(source).bytes;
    } catch (const table::SourceError& e) {
        throw std::invalid_argument(e.what());  // the image outgrows 16-bit offsets
    }
}

std::vector<TestPrinter> with_default_records(const std::vector<std::string>& names) {
    std::vector<TestPrinter> printers;
    for (const std::string& name : names) printers.push_back({name});
    return printers;
}

}  // namespace

// The member order matters: image_ is declared before table_, so the bytes exist when table_ is
// built on them.
TestTable::TestTable(const std::vector<TestPrinter>& printers)
    : image_(lay_out_image(printers)), table_(image_) {}

TestTable::TestTable(const std::vector<std::string>& names) : TestTable(with_default_records(names)) {}

// table_ is built anew on this object's image_ instead of being taken from other, whose bytes have
// just moved away.
TestTable::TestTable(TestTable&& other) noexcept : image_(std::move(other.image_)), table_(image_) {}

}  // namespace scrivo::testing
