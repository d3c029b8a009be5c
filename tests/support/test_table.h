#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/printer_table.h"

namespace scrivo::testing {

struct TestFont {
    std::string style = "Draft";
    std::string pitch = "10,12,15";
    friend bool operator==(const TestFont&, const TestFont&) = default;
};

// The values of one printer record, each with a plausible default. Texts may
// hold any byte but NUL (0x04 and NL included).
struct TestRecord {
    std::string type = "Dot Matrix";
    std::string definition = "Generic Dot Matrix";
    char disk = '1';
    std::array<TestFont, FONT_COUNT> fonts{};  // font 1 first
    std::uint16_t features = 0x0103;           // Bold, Underline, Redline/Strikeout
    std::string notes;
    friend bool operator==(const TestRecord&, const TestRecord&) = default;
};

struct TestPrinter {
    std::string name;
    TestRecord record = {};
};

// A printer table image laid out like the built-in one, owning its bytes:
// the index of entry offsets closed by 0xFFFF, the count word, the entries
// (name, NUL, record offset), the 41-byte records and the string pool in five
// runs (definitions, styles, pitches, notes, types), then zero bytes up to a
// multiple of 16. Printers keep the given order; printers with equal records
// share one, as names with the same screen do in the built-in table. Records
// and texts stand in the order of their first use. Throws std::invalid_argument
// for no printers, a NUL inside a text, or an image beyond 16-bit offsets.
class TestTable {
public:
    explicit TestTable(const std::vector<TestPrinter>& printers);
    // Every printer with the default record.
    explicit TestTable(const std::vector<std::string>& names);
    TestTable(TestTable&& other) noexcept;
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    // Valid for as long as this object lives.
    const PrinterTable& table() const { return table_; }
    std::span<const std::uint8_t> image() const { return image_; }

private:
    std::vector<std::uint8_t> image_;
    PrinterTable table_;
};

}  // namespace scrivo::testing
