// The built-in printer table: its layout walked end to end, and the contents
// that the screens rely on, read through the accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/printer_table.h"
#include "tests/10-database/layout_check.h"
#include "tools/printer_source.h"

namespace scrivo {
namespace {

// All tests here read this one table through a const reference; those that need a changed image
// copy its bytes first.
const PrinterTable& table = builtin_printer_table();

// Copies up to the first NUL, so an empty text gives an empty string and a silent 0x04 stays in
// the result.
std::string str(const std::uint8_t* text) { return reinterpret_cast<const char*>(text); }
std::string name(unsigned i) { return str(table.entry_name(i)); }

unsigned entry_named(const std::string& wanted) {
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        if (name(i) == wanted) return i;
    }
    // ADD_FAILURE marks the test as failed but does not end it. The caller goes on with entry 0,
    // so a mismatch reported after this one may only follow from the wrong name.
    ADD_FAILURE() << "no entry named \"" << wanted << "\"";
    return 0;
}

TEST(TableLayout, TheWholeImageKeepsTheLayout) {
    const testing::LayoutWalk walk(table.image());
    // Each fault becomes a failure of its own that does not stop the test, so one run shows the
    // whole list.
    for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(walk.records_begin, 0x11DDu) << "the records follow the last entry";
    // 203 entries less the six that share an earlier entry's record leave 197 records.
    EXPECT_EQ(walk.record_offsets.size(), 197u);
    EXPECT_EQ(walk.run_begin.front(), 0x11DDu + 197 * RECORD_SIZE) << "the pool follows the last record";
}

// Readers take the count from the count word, never by scanning the index for its 0xFFFF.
TEST(TableLayout, TheEntryCountIsTheCountWord) {
    // The offset is 2 * 203 + 2 = 408, or 0x0198. It is asserted because the lines below write at
    // this place, and a wrong offset would change some other word.
    const std::size_t count_word = table.count_word_offset();
    ASSERT_EQ(count_word, 0x0198u) << "after the 203 index words and their closing 0xFFFF";
    std::vector<std::uint8_t> image(table.image().begin(), table.image().end());
    ASSERT_EQ(image[count_word] | image[count_word + 1] << 8, 203);
    // Changing the low byte is enough, since 203 and 150 both fit in one byte and the high byte is
    // 0. The 0xFFFF still stands after 203 index words, so a reader that scanned for it would
    // answer 203 and fail here.
    image[count_word] = 150;
    EXPECT_EQ(PrinterTable(image).entry_count(), 150);
}

// The walk above must notice a broken image, or its silence means nothing.
TEST(TableLayout, TheWalkNoticesABrokenImage) {
    const std::vector<std::uint8_t> good(table.image().begin(), table.image().end());
    const std::size_t record = 0x11DD;
    // Returns a change to be applied later to a copy of the image. The inner lambda captures by
    // value because the parameters are gone by the time it runs. Words are stored low byte first.
    auto set_word = [](std::size_t at, std::uint16_t value) {
        return [=](std::vector<std::uint8_t>& image) {
            image[at] = static_cast<std::uint8_t>(value & 0xFF);
            image[at + 1] = static_cast<std::uint8_t>(value >> 8);
        };
    };
    auto set_byte = [](std::size_t at, std::uint8_t value) {
        return [=](std::vector<std::uint8_t>& image) { image[at] = value; };
    };
    // The offset of the first record's font 1 pitch. It leads to a proper text, but one in the
    // pitch run, so using it as a style offset shows that the walk keeps the runs apart and does
    // not merely look for readable text.
    const TableOffset first_pitch =
        static_cast<TableOffset>(good[record + RECORD_PITCHES] | good[record + RECORD_PITCHES + 1] << 8);
    // One damage per row, each aimed at a different check of the walk. The fixed offsets follow
    // from 203 entries: the closing 0xFFFF is at 2 * 203 = 0x0196 and the first name at 0x019A.
    // 0xCA makes the count word 202, one less than the index length.
    struct Break {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    } const breaks[] = {
        {"index word 1 one byte off", set_word(2, static_cast<std::uint16_t>(good[2] + (good[3] << 8) + 1))},
        {"the 0xFFFF closing the index", set_byte(0x0196, 0xFE)},
        {"the count word", set_byte(table.count_word_offset(), 0xCA)},
        {"font 2 style pointing at a pitch text", set_word(record + RECORD_STYLES + 2, first_pitch)},
        {"a name byte outside printable ASCII", set_byte(0x019A + 2, 0x09)},
        {"a disk digit", set_byte(record + RECORD_DISK, '3')},
        {"the padding", set_byte(good.size() - 1, 0x01)},
    };
    for (const Break& b : breaks) {
        // Each break gets a fresh copy, so an earlier one cannot cause the fault that a later one
        // is meant to cause. Only the presence of a fault is checked, not which one it is.
        std::vector<std::uint8_t> image = good;
        b.apply(image);
        EXPECT_FALSE(testing::LayoutWalk(image).faults.empty()) << b.what;
    }
}

TEST(TableContents, EntriesAtTheEndsAndWhereTheDiskChanges) {
    EXPECT_EQ(table.entry_count(), 203);
    // clang-format off
    const std::map<unsigned, std::string> anchors = {
        {0, "Alps P2000"},        {11, "Brother HR-15XL"},           {42, "Dynax DX-15"},
        {45, "Epson EX-800"},     {134, "Nissho NP-2410"},           {135, "Okidata Laserline 6 (Fixed)"},
        {202, "Xerox 4045 Titan"},
    };
    // clang-format on
    for (const auto& [i, expected] : anchors) EXPECT_EQ(name(i), expected) << "entry " << i;
    // The disk digit changes once in the whole table: entries 0 to 134 are on disk 1 and 135 to
    // 202 on disk 2. The anchors above name the entries on both sides of that change.
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        EXPECT_EQ(table.record_disk(table.entry_record(i)), i <= 134 ? '1' : '2') << name(i);
    }
}

TEST(TableContents, NamesStandInDisplayOrderAndThreeEndInABlank) {
    std::vector<std::string> with_blank;
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        // A blank at the end of a name is part of its bytes but hard to see in a listing, so these
        // names are collected and compared as a complete list. Calling back() needs a name that is
        // not empty.
        if (name(i).back() == ' ') with_blank.push_back(name(i));
        if (i > 0) {
            // Strictly less, so two neighbours that compare as equal, for instance by differing
            // only in case, fail as well as two in the wrong order.
            EXPECT_LT(table::compare_display_names(name(i - 1), name(i)), 0)
                << name(i - 1) << " / " << name(i);
        }
    }
    EXPECT_EQ(with_blank, (std::vector<std::string>{"Cordata LP300X Text ", "Star NL-10 ", "Xerox 4045 "}));
}

TEST(TableContents, ExactlySixPairsOfNamesShareARecord) {
    std::map<TableOffset, std::vector<unsigned>> entries_of;
    // Entries are visited in ascending order, so each list comes out sorted and can be compared
    // with the literal pairs below.
    for (unsigned i = 0; i < table.entry_count(); ++i) entries_of[table.entry_record(i)].push_back(i);
    std::set<std::vector<unsigned>> shared;
    // Any group larger than one is kept, so a record shared by three entries would also make the
    // sets differ. The pair {11, 42} is Brother HR-15XL and Dynax DX-15.
    for (const auto& [record, entries] : entries_of) {
        if (entries.size() > 1) shared.insert(entries);
    }
    const std::set<std::vector<unsigned>> pairs = {{11, 42},   {147, 149}, {164, 165},
                                                   {187, 188}, {191, 192}, {195, 196}};
    EXPECT_EQ(shared, pairs);
    EXPECT_EQ(entries_of.size(), 197u);
}

TEST(TableContents, EveryRecordDrawsOnTheVocabularies) {
    // "Ink Jet" and "Inkjet" are separate entries because the comparison is on exact bytes and
    // both spellings are accepted.
    const std::set<std::string> types = {"Dot Matrix", "Laser",       "Daisy Wheel", "Dual Head", "Ink Jet",
                                         "Inkjet",     "Pageprinter", "Thermal",     "Thimble"};
    constexpr std::uint16_t BOLD_UNDERLINE_REDLINE = 0x0103;
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        const TableOffset r = table.entry_record(i);
        EXPECT_TRUE(types.count(str(table.record_type(r)))) << name(i) << ": " << str(table.record_type(r));
        // Masking first and comparing with the whole mask demands all three bits; a plain test for
        // non-zero would pass with just one of them.
        EXPECT_EQ(table.record_features(r) & BOLD_UNDERLINE_REDLINE, BOLD_UNDERLINE_REDLINE) << name(i);
        EXPECT_NE(table.record_definition(r)[0], '*') << name(i) << ": no printer is of limited support";
    }
}

// The definition decides which pitch the user enters for each font; only the
// style label may name what a printer of its own makes of it (NLQ, say).
TEST(TableContents, PrintersThatShareADefinitionEnterTheSamePitches) {
    std::map<std::string, unsigned> first_of;  // definition -> first entry using it
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        const TableOffset r = table.entry_record(i);
        // try_emplace adds the definition only when it is new, and its second result tells which
        // happened. A new definition has nothing to be compared with yet; a later user of it is
        // compared with the first one, which is enough to make all users agree.
        const auto [at, first] = first_of.try_emplace(str(table.record_definition(r)), i);
        if (first) continue;
        const TableOffset other = table.entry_record(at->second);
        for (int font = 1; font <= FONT_COUNT; ++font) {
            EXPECT_EQ(str(table.record_pitch(r, font)), str(table.record_pitch(other, font)))
                << name(i) << " and " << name(at->second) << ", font " << font;
        }
    }
}

// Double Underline, Advance Up/Dn/Ln, 6/8 LPI, HMI and Microspacing belong to
// the printer, not to the fonts a definition chooses: the definitions of one
// printer agree on them. An entry belongs to the first row with a prefix of
// its name; the 4045 in 630 mode behaves as the Diablo it emulates.
TEST(TableContents, TheDefinitionsOfOnePrinterAgreeOnPrinterWideFeatures) {
    // The mask is 0x0E44. Other bits may differ between the definitions of one printer without
    // failing this test.
    constexpr std::uint16_t PRINTER_WIDE = 1u << 2 | 1u << 6 | 1u << 9 | 1u << 10 | 1u << 11;
    // Row order matters: a name that begins with "Xerox 4045 (630 Mode)" also begins with "Xerox
    // 4045 ", so the longer prefix must come first to claim it. With the rows swapped, that mode
    // would be held to the features of the plain 4045.
    const std::vector<std::vector<std::string>> printers = {
        {"Xerox 4045 (630 Mode)", "Diablo 620/630"},
        {"Xerox 4045 "},
        {"HP LaserJet"},
        {"Apple LaserWriter"},
        {"AST TurboLaser"},
        {"Canon A1"},
        {"Cordata LP300X"},
        {"GTC Blaser"},
        {"IBM Pageprinter"},
        {"Kyocera F-1010"},
        {"Okidata Laserline 6"},
        {"Ricoh LP4080R"},
        {"Talaris T810"},
    };
    std::map<std::size_t, std::vector<unsigned>> entries_of;  // row -> its entries
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        for (std::size_t row = 0; row < printers.size(); ++row) {
            const auto begins = [&](const std::string& prefix) { return name(i).starts_with(prefix); };
            if (std::any_of(printers[row].begin(), printers[row].end(), begins)) {
                entries_of[row].push_back(i);
                // Stopping at the first match puts an entry in one row at most. Names that match
                // no row are left out of the test.
                break;
            }
        }
    }
    for (std::size_t row = 0; row < printers.size(); ++row) {
        const std::vector<unsigned>& entries = entries_of[row];
        // With fewer than two entries the comparison below would prove nothing, so a mistyped
        // prefix fails here. The lookup above creates an empty list for a row without entries,
        // which front() could not be called on.
        ASSERT_GE(entries.size(), 2u) << printers[row].front() << ": a printer with one definition";
        const auto wide = [](unsigned i) {
            return table.record_features(table.entry_record(i)) & PRINTER_WIDE;
        };
        for (unsigned i : entries) {
            EXPECT_EQ(wide(i), wide(entries.front())) << name(i) << " and " << name(entries.front());
        }
    }
}

struct FontValue {
    const char* style;
    const char* pitch;
};

// The expected contents of one entry's record. The rows below fill the members by position, so the
// order of the members must match theirs.
struct CompleteRecord {
    unsigned entry;
    const char* type;
    const char* definition;
    char disk;
    std::array<FontValue, FONT_COUNT> fonts;
    std::uint16_t features;
    const char* notes;
};

// Stands for the six or more fonts of a daisy wheel printer that share one style and pitch.
const FontValue WHEEL = {"Depends on wheel used", "10,12,15"};
// clang-format off
const CompleteRecord COMPLETE_RECORDS[] = {
    {0, "Dot Matrix", "Alps P2000", '1',
     {{{"NLQ", "10,12,15"}, {"Emphasized", "10,12,15"}, {"PS", "12*"}, {"Italic", "10,12,15"},
       {"Dbl Wide", "10,12,15"}, {"Dbl High", "10,12,15"}, {"Superscript", "10,12,15"}, {"Draft", "10,12,15"}}},
     0x1BDF, "In order to get PS in Near Letter Quality, right justification must be turned off"},
    {78, "Laser", "LaserJet P: Tms Rmn P&L", '1',
     {{{"Times Roman 2 Port", "14*"}, {"Times Roman 2 Italic Port", "14*"}, {"Times Roman 2 Land", "14*"},
       {"Times Roman 2 Italic Land", "14*"}, {"ND", "ND"}, {"Courier either" "\x04", "10"}, {"Courier Land", "10"},
       {"Times Roman 2 Bold either" "\x04", "14*"}}},
     0x1BDF,
     "\x04" "This will print in whatever orientation the previously selected font was in.  Line draw available in "
     "font 6.  For LaserJet+ and 500+ use LaserJt+,500+ P:TMS RMN P&L definition."},
    {11, "Daisy Wheel", "Brother HR15XL/20/Dynax DX-15", '1',
     {{WHEEL, WHEEL, {"Anelia PS", "12*"}, WHEEL, WHEEL, WHEEL, WHEEL, WHEEL}}, 0x07F7, ""},
};
// clang-format on

TEST(TableContents, CompleteRecordsFieldByField) {
    for (const CompleteRecord& expected : COMPLETE_RECORDS) {
        // Adds the printer's name to each failure in this round, since the checks below do not
        // name it.
        SCOPED_TRACE(name(expected.entry));
        const TableOffset r = table.entry_record(expected.entry);
        EXPECT_EQ(str(table.record_type(r)), expected.type);
        EXPECT_EQ(str(table.record_definition(r)), expected.definition);
        EXPECT_EQ(table.record_disk(r), expected.disk);
        for (int font = 1; font <= FONT_COUNT; ++font) {
            // The accessors number fonts from 1 while the array starts at 0, hence font - 1.
            EXPECT_EQ(str(table.record_style(r, font)), expected.fonts[font - 1].style) << "font " << font;
            EXPECT_EQ(str(table.record_pitch(r, font)), expected.fonts[font - 1].pitch) << "font " << font;
        }
        EXPECT_EQ(table.record_features(r), expected.features);
        EXPECT_EQ(str(table.record_notes(r)), expected.notes);
    }
    // "Courier either" and its silent 0x04: fifteen bytes, fourteen that print.
    EXPECT_EQ(str(table.record_style(table.entry_record(78), 6)).size(), 15u);
    EXPECT_EQ(table.record_notes(table.entry_record(11))[0], 0) << "no notes: the empty text";
}

TEST(TableContents, NotesThatShowTheLineRules) {
    // clang-format off
    const std::string ricoh =
        "In order to switch between landscape and portrait modes, the following codes must be imbedded in Print "
        "Format:\n       Landscape - <27><18>D2<32>\n       Portrait  - <27><18>D1<32>";
    const std::string apple =
        "The purpose of the PSHANDSK.PS file is to set the printer to do hardware handshaking.  The printer must "
        "have ROM Rev 2 and be hooked to an IBM with a serial cable to use the file.  (Check printer status sheet "
        "for Rev #).  The file only needs to be run once unless you change the printer from hardware handshaking.";
    // Expected notes by full entry name. Rows that share a text check that each of those entries
    // leads to it. Newlines at the end count too: the Starwriter notes close with nine, and some
    // notes are a single newline, which is not the same as empty notes.
    const std::pair<const char*, std::string> notes[] = {
        {"Ricoh LP4080R Bold", ricoh},
        {"Ricoh LP4080R Courier", ricoh},
        {"Ricoh LP4080R Letter Gothic", ricoh},
        {"Ricoh LP4080R Prestige Elite", ricoh},
        {"Ricoh LP4080R Standard", ricoh},
        {"Ricoh LP4080R Times Roman", ricoh},
        {"AST TurboLaser",
         "To use this definition the following fonts must be downloaded: PC7, PC9,  PC12I, PG7, PG12, PG12I\nTo use "
         "the Landscape definition, download these fonts: LC7, LC9, LC12, LC12I, LG7, LG12, LG12I\n\n"},
        {"C.Itoh Starwriter/Printmaster", "PS is not supported on this printer" + std::string(9, '\n')},
        {"C.Itoh D10-40", "\n"},
        {"Daisy Systems' M45-Q (Qume)", "\n"},
        {"DataProducts DP", "\n"},
        {"Qume Sprint 11/11+", "\n"},
        {"Tandy DWP II B", "\n"},
        {"Apple LaserWriter Helvetica", apple},
        {"Apple LaserWriter Times Roman", apple},
        {"Dataproducts SPG 8050",
         "15 pitch entered in Scrivolante or Calcorra will return 17 pitch from the printer.  Footnote line will not "
         "appear in font 3, PS."},
    };
    // clang-format on
    for (const auto& [printer, expected] : notes) {
        // entry_named matches the whole name, so "AST TurboLaser" cannot pick a longer name that
        // begins the same way.
        EXPECT_EQ(str(table.record_notes(table.entry_record(entry_named(printer)))), expected) << printer;
    }
}

}  // namespace
}  // namespace scrivo
