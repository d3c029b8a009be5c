// The test-table builder that later screen tests rely on: its image must read
// back through the table accessors exactly as it was described.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_table.h"

namespace scrivo {
namespace {

using testing::TestFont;
using testing::TestPrinter;
using testing::TestRecord;
using testing::TestTable;

// Reads up to the first NUL, so it suits only texts that the table ends with one.
std::string str(const std::uint8_t* text) { return reinterpret_cast<const char*>(text); }

// Reads a 16-bit word with the low byte first: the bytes 0A 00 give 10. Nothing checks the range,
// so at + 1 must lie inside the image.
unsigned word(std::span<const std::uint8_t> image, std::size_t at) { return image[at] | image[at + 1] << 8; }

TEST(TestTableBuilder, LaysOutIndexCountEntriesRecordsAndPool) {
    TestRecord limited;
    limited.type = "Laser";
    limited.definition = "*Limited Laser";
    limited.disk = '2';
    // fonts counts from 0 but the table accessors count from 1: fonts[0] is read back as font 1
    // and fonts[7] as font 8. Fonts not set here keep the builder's defaults, such as "Draft" for
    // font 2.
    limited.fonts[0] = {"Courier either\x04", "12*"};
    limited.fonts[7] = {"", ""};
    limited.features = 0x1BDF;
    limited.notes = "First line\nSecond line\n";
    // Alpha and Gamma both take the default record, which is what lets the test see equal records
    // shared.
    const TestTable t{std::vector<TestPrinter>{
        {"Alpha Printer", {}},
        {"Beta Laser ", limited},
        {"Gamma Printer", {}},
    }};
    const PrinterTable& table = t.table();
    const auto image = t.image();

    EXPECT_EQ(table.entry_count(), 3);
    EXPECT_EQ(word(image, 0), 10u) << "the first entry follows 3 index words, 0xFFFF and the count";
    EXPECT_EQ(word(image, 6), 0xFFFFu);
    EXPECT_EQ(word(image, 2), 10u + 13 + 3) << "each entry is its name, a NUL and a record word";
    // The three entries take 13 + 3, 11 + 3 and 13 + 3 bytes after the 10 bytes of index, mark and
    // count, so the first record starts at 56.
    EXPECT_EQ(table.entry_record(0), 10u + 16 + 14 + 16) << "the first record follows the last entry";
    EXPECT_EQ(table.entry_record(1), table.entry_record(0) + RECORD_SIZE);
    EXPECT_EQ(table.entry_record(2), table.entry_record(0)) << "equal records are shared";
    EXPECT_EQ(image.size() % 16, 0u);

    EXPECT_EQ(str(table.entry_name(1)), "Beta Laser ");
    const TableOffset r = table.entry_record(1);
    EXPECT_EQ(str(table.record_type(r)), "Laser");
    EXPECT_EQ(str(table.record_definition(r)), "*Limited Laser");
    EXPECT_EQ(table.record_disk(r), '2');
    EXPECT_EQ(str(table.record_style(r, 1)), "Courier either\x04");
    EXPECT_EQ(str(table.record_pitch(r, 1)), "12*");
    EXPECT_EQ(str(table.record_style(r, 2)), "Draft");
    EXPECT_EQ(str(table.record_style(r, 8)), "");
    EXPECT_EQ(str(table.record_pitch(r, 8)), "");
    EXPECT_EQ(table.record_features(r), 0x1BDF);
    EXPECT_EQ(str(table.record_notes(r)), "First line\nSecond line\n");

    const TableOffset d = table.entry_record(0);
    // These compare addresses, not letters: equal pointers prove that the text is stored once,
    // even across two records.
    EXPECT_EQ(table.record_style(d, 2), table.record_style(d, 3)) << "a text is stored once in its run";
    EXPECT_EQ(table.record_style(d, 2), table.record_style(r, 2));
    // Each of these four checks sets a text of one run against a text of the next, which fixes the
    // order of the runs in the image.
    EXPECT_LT(table.record_definition(d), table.record_style(d, 1)) << "runs: definitions, styles,";
    EXPECT_LT(table.record_style(r, 8), table.record_pitch(d, 1)) << "pitches,";
    EXPECT_LT(table.record_pitch(r, 8), table.record_notes(d)) << "notes,";
    EXPECT_LT(table.record_notes(r), table.record_type(d)) << "types";
}

TEST(TestTableBuilder, RefusesWhatNoTableCanHold) {
    EXPECT_THROW(TestTable{std::vector<TestPrinter>{}}, std::invalid_argument);
    // The length is given because a plain literal would stop at the NUL and pass as the valid name
    // "Nul".
    EXPECT_THROW(TestTable{std::vector<std::string>{std::string("Nul\0Name", 8)}}, std::invalid_argument);
    TestRecord huge;
    // 70000 bytes is more than a 16-bit offset can span, as its largest value is 65535.
    huge.notes = std::string(70000, 'n');
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_THROW((TestTable{std::vector<TestPrinter>{{"Huge Notes", huge}}}), std::invalid_argument);
}

}  // namespace
}  // namespace scrivo
