// The table generator: the display order of names, the readable source, the
// layout of a small table, and the refusal of bad source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/printer_table.h"
#include "tests/10-database/layout_check.h"
#include "tools/printer_source.h"
#include "tools/table_image.h"

namespace scrivo {
namespace {

using table::compare_display_names;

// Each pair isolates one rule. Digit runs compare as numbers, so 50 comes before 100 although '5'
// sorts after '1'. Case is ignored, so "Alps" comes before "AMT", which plain byte order would
// reverse.
TEST(DisplayOrder, PairsInOrder) {
    const std::pair<const char*, const char*> in_order[] = {
        {"Digital LA-50", "Digital LA-100"},  // numbers by value
        {"Epson FX-85", "Epson FX-100"},
        {"Epson LQ-800", "Epson LQ-1500"},
        {"Nissho NP-910", "Nissho NP-2410"},
        {"Okidata ML 93", "Okidata ML 192"},
        {"Tandy DMP 430", "Tandy DMP 2100"},
        {"Texas Instruments 857 Color", "Texas Instruments 2015"},
        {"Toshiba P351C", "Toshiba P1340"},
        {"Alps P2000", "AMT Office Printer"},  // case ignored
        {"Apple LaserWriter Times Roman", "AST TurboLaser"},
        {"Mannesman Tally MT290", "MPI Printmate 150"},
        {"Star NL-10 ", "Star NL-10 (IBM)"},  // a prefix first
        {"Tandy DMP 2100", "Tandy DMP 2100P"},
        {"Dynax DX-15", "Dynax DX25"},                          // '-' before a digit
        {"C.Itoh Starwriter/Printmaster", "Canon A1 Courier"},  // '.' before a letter
    };
    for (const auto& [earlier, later] : in_order) {
        EXPECT_LT(compare_display_names(earlier, later), 0) << earlier << " / " << later;
        // The swapped call checks that the comparison is consistent: one that returned a negative
        // number for everything would pass the line above.
        EXPECT_GT(compare_display_names(later, earlier), 0) << later << " / " << earlier;
    }
    // Names that differ only in case compare as equal, which is how the generator test below can
    // expect "ALPS P2000" to be refused as a repeat of "Alps P2000".
    EXPECT_EQ(compare_display_names("Star NL-10", "STAR nl-10"), 0);
    EXPECT_EQ(compare_display_names("Printer 007", "Printer 7"), 0) << "leading zeros do not count";
}

// One printer block that the generator accepts.
std::string block(const std::string& name, const std::string& more = "") {
    std::string text = "printer " + name + "\ntype Laser\ndefinition " + name + "\ndisk 1\n";
    for (int font = 0; font < FONT_COUNT; ++font) text += "font Draft | 10\n";
    return text + "features bold underline redline\n" + more;
}

// `text` with its first `from` replaced by `to`.
std::string with(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so changing "Draft | 10" in a block affects font 1 alone.
    // If the wanted text is absent, the test fails here and the text comes back unchanged, rather
    // than a case passing or failing for an unclear reason.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(PrinterSource, EscapesFeatureWordsAndSharedRecords) {
    // Plain blanks around a value are dropped, so a blank that belongs to it is written \x20. A
    // bar or backslash that is part of a style is escaped, leaving the bare bar as the separator.
    // In "\x04First" and "\x20edge" the next letter is itself a hex digit, so these also show that
    // the escape takes exactly two digits.
    const std::string source =
        "# a comment\n"
        "\n"
        "printer   Star NL-10\\x20\n"
        "type      Dot Matrix\n"
        "definition  Star NL-10\n"
        "disk 2\n"
        "font Courier either\\x04 | 10\n"
        "font Bar \\| and \\\\ |\n"
        "font  |  ND\n"
        "font ND | ND\n"
        "font ND | ND\n"
        "font ND | ND\n"
        "font ND | ND\n"
        "font \\x20edge\\x20 | 13*\n"
        "features  all -type-thru -hmi\n"
        "notes \\x04First\\nSecond  line\\n\n"
        "\n"
        "printer Star NL-10 (IBM)\n"
        "same-as Star NL-10\\x20\n";
    const table::PrinterSource s = table::parse_printer_source(source, "test.txt");
    // Asserted, not merely expected, because the lines below index into both lists.
    ASSERT_EQ(s.printers.size(), 2u);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.printers[0].name, "Star NL-10 ");
    // The same-as line adds a printer but no record: both printers refer to the single one parsed.
    EXPECT_EQ(s.printers[1].record, s.printers[0].record);
    const table::Record& r = s.records[0];
    EXPECT_EQ(r.type, "Dot Matrix");
    EXPECT_EQ(r.disk, '2');
    EXPECT_EQ(r.fonts[0].style, "Courier either\x04");
    EXPECT_EQ(r.fonts[1].style, "Bar | and \\");
    EXPECT_EQ(r.fonts[1].pitch, "");
    EXPECT_EQ(r.fonts[2].style, "");
    EXPECT_EQ(r.fonts[2].pitch, "ND");
    EXPECT_EQ(r.fonts[7].style, " edge ");
    // All thirteen bits, 0x1FFF, less the two removed words, together 0x0420, leave 0x1BDF.
    EXPECT_EQ(r.features, 0x1BDF);
    // clang-format off
    EXPECT_EQ(r.notes, "\x04" "First\nSecond  line\n");
    // clang-format on
}

TEST(PrinterSource, FeatureWords) {
    // Words act from left to right on one mask: "foreign bold -bold" sets two bits and clears one
    // again, leaving 0x1000.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"all", 0x1FFF},
        {"all -type-thru -hmi", 0x1BDF},
        {"all -graphics -microspace -foreign", 0x07F7},
        {"bold underline redline", 0x0103},
        {"foreign bold -bold", 0x1000},
        {"dbl-underline super-sub advance overstrike lpi", 0x02D4},
    };
    for (const auto& [words, mask] : cases) {
        // The words take the place of the features value in a block that is otherwise accepted, so
        // only the mask varies between cases.
        const auto s =
            table::parse_printer_source(with(block("Printer One"), "bold underline redline", words), "t");
        EXPECT_EQ(s.records[0].features, mask) << words;
    }
}

// A small table: a record shared with a later printer, texts shared between
// records, and equal texts in different runs.
TEST(TableImage, SmallTableKeepsTheLayout) {
    // Alpha No 2 refers to a printer that comes later in the source, so the record order must
    // follow first use by an entry and not the order in which records are written. Gamma alone has
    // an ND font and another type, which gives most runs a second text.
    const std::string source =
        block("Alpha No 1", "notes Shared notes\n") + "printer Alpha No 2\nsame-as Gamma No 10\n" +
        block("Beta No 1", "notes Shared notes\n") +
        with(with(block("Gamma No 10"), "font Draft | 10", "font ND | ND"), "type Laser", "type Thimble");
    const table::TableImage image = table::lay_out_table(table::parse_printer_source(source, "t"));
    const testing::LayoutWalk walk(image.bytes);
    // The walk already covers offsets, order and padding. The checks below add what it cannot
    // know: which entry should lead to which record.
    for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;

    const PrinterTable t(image.bytes);
    ASSERT_EQ(t.entry_count(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.entry_name(3))), "Gamma No 10");
    // Gamma's record is first used by Alpha No 2, so it is the second record.
    EXPECT_EQ(t.entry_record(1), t.entry_record(3));
    // The records stand in the order Alpha No 1, Gamma No 10, Beta No 1, so entry 2 uses the third
    // record although it comes before Gamma in the index.
    EXPECT_EQ(t.entry_record(1), t.entry_record(0) + RECORD_SIZE);
    EXPECT_EQ(t.entry_record(2), t.entry_record(0) + 2 * RECORD_SIZE);
    // These compare addresses, not characters: equal pointers prove that the notes are stored once
    // for both records.
    EXPECT_EQ(t.record_notes(t.entry_record(0)), t.record_notes(t.entry_record(2)));
    EXPECT_NE(t.record_style(t.entry_record(1), 1), t.record_pitch(t.entry_record(1), 1))
        << "\"ND\" once in each run";
    // Distinct texts per run: three definitions, the styles Draft and ND, the pitches 10 and ND,
    // the shared notes and the empty text, and the types Laser and Thimble.
    EXPECT_EQ(walk.run_texts, (std::vector<std::size_t>{3, 2, 2, 2, 2}));
    EXPECT_EQ(image.bytes.size() % 16, 0u);
}

// Parses and lays out; the message of the refusal, or "" when accepted.
std::string refusal(const std::string& source) {
    // Both stages are inside the try because either may refuse: some faults show only once offsets
    // are laid out. Another kind of exception is not caught and fails the test.
    try {
        table::lay_out_table(table::parse_printer_source(source, "test.txt"));
    } catch (const table::SourceError& e) {
        return e.what();
    }
    return "";
}

// So many long distinct notes that the later texts lie past a 16-bit offset.
std::string oversized_source() {
    std::string text;
    // 220 notes of 3 + 300 bytes and a NUL take 220 * 304 = 66880 bytes, more than the 65536 that
    // a word can address. The number at the front keeps each note distinct so that none is shared,
    // and 303 bytes stay within the limit of 313, so length is not what gets refused.
    for (int i = 100; i < 320; ++i) {
        text += block("Printer " + std::to_string(i),
                      "notes " + std::to_string(i) + std::string(300, 'n') + "\n");
    }
    return text;
}

TEST(TableGenerator, RefusesBadSourceNamingPrinterAndField) {
    // Two accepted blocks serve as the base for the cases; each case then spoils one thing, so the
    // refusal can be traced to it.
    const std::string alps = block("Alps P2000");
    const std::string brother = block("Brother HR-15XL");
    const std::string long_text(40, 'x');
    // clang-format off
    const struct {
        std::string source;
        // A part that the refusal must contain, not all of it. Positions count from 0: in
        // "Dot\nMatrix" the newline is at position 3. The oversized case gives only the start of
        // the offset, whose remaining digits depend on the layout.
        std::string message;
    } cases[] = {
        {block("Epson FX-100") + block("Epson FX-85"), "printer \"Epson FX-85\": name: out of display order"},
        {alps + block("ALPS P2000"), "printer \"ALPS P2000\": name: the same as \"Alps P2000\""},
        {brother + "printer Dynax DX-15\nsame-as Brother HR-15X\n", "printer \"Dynax DX-15\": same-as: no printer named \"Brother HR-15X\""},
        {brother + "printer Dynax DX-15\nsame-as Brother HR-15XL\nprinter Dynax DX-20\nsame-as Dynax DX-15\n", "printer \"Dynax DX-20\": same-as: \"Dynax DX-15\" has no record of its own"},
        {brother + "printer Dynax DX-15\nsame-as Brother HR-15XL\ndisk 1\n", "printer \"Dynax DX-15\": disk: a printer that shares a record has no fields of its own"},
        {with(alps, "type Laser", "type Dot\\nMatrix"), "printer \"Alps P2000\": type: byte 0x0A at position 3 is not allowed"},
        {with(alps, "definition Alps P2000", "definition Alps\tP2000"), "definition: byte 0x09"},
        {with(alps, "definition Alps P2000", "definition Alps P2000\xC3\xA9"), "definition: byte 0xC3"},
        {with(alps, "Draft | 10", "Draft | 10\\x04"), "font 1 pitch: byte 0x04"},
        {with(alps, "Draft | 10", "Dr\\x04aft | 10"), "font 1 style: byte 0x04 at position 2"},
        {alps + "notes First\\x04\n", "notes: byte 0x04 at position 5"},
        {with(alps, "disk 1", "disk 3"), "test.txt:4: printer \"Alps P2000\": disk: \"3\" is not a printer disk"},
        {with(alps, "font Draft | 10\n", ""), "font: 7 fonts, a record has exactly 8"},
        {with(alps, "font Draft | 10\n", "font Draft | 10\nfont Draft | 10\n"), "font: more than 8 fonts"},
        {with(alps, "font Draft | 10\n", "font Draft 10\n"), "font 1: expected \"style | pitch\""},
        {with(alps, "font Draft | 10\n", "font Draft | 1|0\n"), "font 1: two bars"},
        {block("Printer Model " + std::string(21, 'x')), "name: 35 bytes, longest allowed is 34"},
        {block("Oki 390"), "name: 7 bytes, shortest allowed is 8"},
        {with(alps, "type Laser", "type Daisy Wheels"), "type: 12 bytes, longest allowed is 11"},
        {with(alps, "type Laser", "type"), "type: empty"},
        {with(alps, "definition Alps P2000", "definition " + std::string(32, 'd')), "definition: 32 bytes, longest allowed is 31"},
        {with(alps, "Draft | 10", std::string(35, 's') + " | 10"), "font 1 style: 35 bytes, longest allowed is 34"},
        {with(alps, "Draft | 10", "Draft | 10,12,15,17*"), "font 1 pitch: 12 bytes, longest allowed is 11"},
        {alps + "notes " + std::string(314, 'n') + "\n", "notes: 314 bytes, longest allowed is 313"},
        {with(alps, "definition Alps P2000\n", ""), "printer \"Alps P2000\": definition: missing"},
        {with(alps, "features bold underline redline", "features bold italic"), "features: unknown feature \"italic\""},
        {alps + "colour red\n", "unknown field \"colour\""},
        {alps + "type Laser\n", "type: given twice (first on line 2)"},
        {with(alps, "type Laser", "type La\\qser"), "type: unknown escape \\q"},
        {"type Laser\n" + alps, "test.txt:1: \"type\" before the first printer"},
        {"# nothing but a comment\n", "test.txt: no printers"},
        {alps + "printer Star NL-10 \n", "printer \"Star NL-10\": name: the line ends in a blank; write \\x20"},
        {with(alps, "Draft | 10\n", "Draft | 10 \n"), "test.txt:5: printer \"Alps P2000\": font: the line ends in a blank"},
        {oversized_source(), "notes: would begin at 0x1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string message = refusal(c.source);
        // An accepted source gives an empty message, in which none of the expected parts can be
        // found, so a missing refusal fails here too.
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << message;
    }
    // The unspoiled blocks and a proper same-as are accepted, which shows that the refusals above
    // come from the changes made to them.
    EXPECT_EQ(refusal(alps + brother + "printer Dynax DX-15\nsame-as Brother HR-15XL\n"), "");
}

// Two printers whose records are equal show one screen, so they must share
// the record; a record that differs in any one field is a record of its own.
TEST(TableGenerator, RefusesEqualRecordsThatAreNotShared) {
    const std::string first = block("Tandy DMP 2100", "notes Same notes\n");
    // block gives each printer a definition equal to its name, so the definition is set back to
    // the first printer's. After that the two records are equal and only the printer names differ.
    const std::string second = with(block("Tandy DMP 2100P", "notes Same notes\n"),
                                    "definition Tandy DMP 2100P", "definition Tandy DMP 2100");
    EXPECT_NE(refusal(first + second)
                  .find("test.txt:15: printer \"Tandy DMP 2100P\": record: the same as the record "
                        "of \"Tandy DMP 2100\"; write \"same-as Tandy DMP 2100\""),
              std::string::npos)
        << refusal(first + second);
    // The printer in between has a definition of its own, and its name sorts between the other
    // two, so the source is refused for the equal records and not for its order.
    EXPECT_NE(refusal(first + block("Tandy DMP 2100 Jr") + second)
                  .find("the same as the record of \"Tandy DMP 2100\""),
              std::string::npos)
        << "equal records need not be neighbours";

    // Each row changes one field of the second block. Including "\nfeatures" in the searched text
    // ties the match to the last font line, while the row without it finds the first one. Between
    // them they show that both ends of the font list, and style as well as pitch, count in the
    // comparison.
    const std::pair<const char*, const char*> one_field_differs[] = {
        {"type Laser", "type Dot Matrix"},
        {"definition Tandy DMP 2100", "definition Tandy DMP 2100 Serial"},
        {"disk 1", "disk 2"},
        {"font Draft | 10\nfeatures", "font Draft PS | 10\nfeatures"},  // font 8's style
        {"font Draft | 10\nfeatures", "font Draft | 12\nfeatures"},     // font 8's pitch
        {"font Draft | 10", "font Draft | 10*"},                        // font 1's pitch
        {"features bold underline redline", "features bold underline redline hmi"},
        {"notes Same notes", "notes Same notes\\n"},
    };
    for (const auto& [from, to] : one_field_differs) {
        EXPECT_EQ(refusal(first + with(second, from, to)), "") << to;
    }
    // The form that the refusal message asks for is itself accepted.
    EXPECT_EQ(refusal(first + "printer Tandy DMP 2100P\nsame-as Tandy DMP 2100\n"), "");
}

}  // namespace
}  // namespace scrivo
