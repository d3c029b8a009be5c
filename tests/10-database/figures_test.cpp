// The figures of the built-in printer table: sizes, where the pool runs begin
// and end, how the records share texts, and how often the common values occur.
// Every figure is measured on the built image and compared with its expected
// value by name, so that an edit of data/printers.txt that breaks one says which.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/detail_screen.h"
#include "database/printer_table.h"
#include "tests/10-database/layout_check.h"

namespace scrivo {
namespace {

// Measures the built-in table in three passes: a walk of the image's layout, a loop over the
// entries through the table's accessors, and a loop over the distinct records that reads their raw
// offset fields. The results meet in one map keyed by figure name, which the first test compares
// with FIGURES. The name strings put together in measure() must therefore match those in FIGURES
// character for character. A second test passes each entry's notes through the detail screen's
// line breaking and checks what is left over. Everything reads the table through this one
// reference.
const PrinterTable& table = builtin_printer_table();

// Copies up to the first zero byte, so the text must be non-null and zero-terminated. Control
// bytes such as 0x04 and NL are kept, and later figures count them.
std::string str(const std::uint8_t* text) { return reinterpret_cast<const char*>(text); }

// One expected measurement. The name is both the key in the measured map and the label of a
// failure.
struct Figure {
    // Must be unique: two figures with the same name would share one key, and the map would then
    // be smaller than FIGURES, which the size check reports.
    const char* name;
    long expected;
};

// clang-format off
const Figure FIGURES[] = {
    // The image and its regions.
    {"image bytes",                                  37552},
    {"entries",                                        203},
    {"records",                                        197},
    {"records begin at",                            0x11DD},
    {"definition run begins at",                    0x316A},
    {"definition run bytes",                          4037},
    {"definition texts",                               182},
    {"font style run begins at",                    0x412F},
    {"font style run bytes",                         10853},
    {"font style texts",                               632},
    {"pitch run begins at",                         0x6B94},
    {"pitch run bytes",                                320},
    {"pitch texts",                                     67},
    {"notes run begins at",                         0x6CD4},
    {"notes run bytes",                               9606},
    {"notes texts",                                     87},
    {"type run begins at",                          0x925A},
    {"type run bytes",                                  82},
    {"type texts",                                       9},
    {"zero bytes after the pool",                        4},

    // Types: records and entries of each, and the pool order.
    {"type texts in the listed order",                   9},
    {"records \"Dot Matrix\"",                          69},
    {"entries \"Dot Matrix\"",                          73},
    {"records \"Laser\"",                               82},
    {"entries \"Laser\"",                               82},
    {"records \"Daisy Wheel\"",                         26},
    {"entries \"Daisy Wheel\"",                         28},
    {"records \"Dual Head\"",                            1},
    {"entries \"Dual Head\"",                            1},
    {"records \"Ink Jet\"",                              1},
    {"entries \"Ink Jet\"",                              1},
    {"records \"Inkjet\"",                               3},
    {"entries \"Inkjet\"",                               3},
    {"records \"Pageprinter\"",                          5},
    {"entries \"Pageprinter\"",                          5},
    {"records \"Thermal\"",                              2},
    {"entries \"Thermal\"",                              2},
    {"records \"Thimble\"",                              8},
    {"entries \"Thimble\"",                              8},

    // Features: records and entries with each bit, and the masks.
    {"records with Bold",                              197},
    {"entries with Bold",                              203},
    {"records with Underline",                         197},
    {"entries with Underline",                         203},
    {"records with Double Underline",                  132},
    {"entries with Double Underline",                  135},
    {"records with Line Draw/Graphics",                128},
    {"entries with Line Draw/Graphics",                131},
    {"records with Super/Subscript",                   195},
    {"entries with Super/Subscript",                   201},
    {"records with Type-thru",                          17},
    {"entries with Type-thru",                          19},
    {"records with Advance Up/Dn/Ln",                  154},
    {"entries with Advance Up/Dn/Ln",                  159},
    {"records with Overstrike",                        189},
    {"entries with Overstrike",                        195},
    {"records with Redline/Strikeout",                 197},
    {"entries with Redline/Strikeout",                 203},
    {"records with 6/8 LPI",                           189},
    {"entries with 6/8 LPI",                           195},
    {"records with HMI",                                80},
    {"entries with HMI",                                85},
    {"records with Microspacing",                       90},
    {"entries with Microspacing",                       91},
    {"records with Foreign Characters",                112},
    {"entries with Foreign Characters",                113},
    {"distinct feature masks",                          50},
    {"records with all thirteen features",               1},
    {"feature bits set over all records",             1877},

    // Disks.
    {"entries on disk 1",                              135},
    {"records on disk 1",                              134},
    {"entries on disk 2",                               68},
    {"records on disk 2",                               63},
    {"entries 0-134 on disk 1, 135-202 on disk 2",     203},

    // Pitch texts.
    {"pitch texts in the listed order",                 67},
    {"pitch slots \"10,12,15\"",                       528},
    {"pitch slots with an asterisk",                   353},
    {"slots \"ND\" as both style and pitch",            72},
    {"pitch slots \"ND\"",                              72},
    {"pitch slots \"n/a\"",                              2},
    {"pitch slots empty",                               29},
    {"longest pitch text",                              11},

    // Font style texts.
    {"style slots \"Depends on wheel used\"",          130},
    {"style slots \"Draft\"",                           90},
    {"style slots \"ND\"",                              74},
    {"style slots \"Dbl Wide\"",                        38},
    {"style slots \"NLQ\"",                             34},
    {"style slots \"Depends on thimble used\"",         27},
    {"style slots empty",                               24},
    {"style slots \"Depends on Wheel Used\"",           21},
    {"style slots \"Italic\"",                          20},
    {"style slots \"Emphasized\"",                      17},
    {"style slots \"Courier Port\"",                    17},
    {"most slots of any other style text",              16},
    {"style texts ending in 0x04",                       2},
    {"longest style text",                              34},

    // Definition texts.
    {"shortest definition text",                         8},
    {"longest definition text",                         31},
    {"entries whose definition is their name",          80},
    {"definitions serving more than one record",        13},
    {"records served by \"Epson FX\"",                   4},
    {"most records served by any other definition",      2},
    {"definitions beginning with \"*\"",                 0},

    // Notes texts.
    {"records with notes",                             108},
    {"entries with notes",                             110},
    {"records with the empty notes text",               89},
    {"longest notes text",                             313},
    {"NL bytes in notes texts",                         54},
    {"notes texts beginning with 0x04",                  1},

    // Names and types.
    {"longest name",                                    34},
    {"shortest name",                                    8},
    {"longest type text",                               11},
};
// clang-format on

// clang-format off
const std::vector<std::string> PITCH_ORDER = {
    "10,12,15", "12*",    "10",      "17",      "11*",     "13*",    "12",      "6",     "11",     "ND",
    "18*",      "22*",    "8*",      "15",      "14*",     "16*/18*", "10*",    "7*",    "13*/14*", "7*/8*",
    "5*",       "",       "15*",     "12,15",   "5",       "8",      "5*/6*",   "13.6",  "20",     "13*,14*",
    "11*,12*",  "7*,8*",  "19",      "18",      "12*/13*", "19*",    "9*/10*",  "7*-9*", "6*",     "20*",
    "19*/20*",  "14*/15*", "11*/12*", "8*/9*",  "10,12",   "6,10",   "10,11,12,17", "8.1", "6.5",  "17*",
    "20*-22*",  "21*",    "25*",     "9*",      "16",      "16*",    "4.6",     "9.3",   "10,15",  "21",
    "26*",      "10,12,17", "5,6,7", "n/a",     "7",       "14",     "5,6,10",
};

// The order in which types first appear when the entries are walked by index, not alphabetical
// order. Spellings are compared exactly, so "Ink Jet" and "Inkjet" are two types with figures of
// their own.
const std::vector<std::string> TYPE_ORDER = {"Dot Matrix", "Laser",  "Daisy Wheel", "Dual Head", "Ink Jet",
                                             "Inkjet",     "Pageprinter", "Thermal", "Thimble"};

// The index is the bit number in the feature mask: bit 0 is Bold, bit 12 is Foreign Characters.
// There must be a label for each of the FEATURE_COUNT bits, because an element left out would be
// null and could not be appended to a figure's name.
const char* const FEATURE_LABELS[FEATURE_COUNT] = {
    "Bold",      "Underline",        "Double Underline", "Line Draw/Graphics", "Super/Subscript",
    "Type-thru", "Advance Up/Dn/Ln", "Overstrike",       "Redline/Strikeout",  "6/8 LPI",
    "HMI",       "Microspacing",     "Foreign Characters",
};
// clang-format on

const char* const FREQUENT_STYLES[] = {
    "Depends on wheel used", "Draft",  "ND",         "Dbl Wide",     "NLQ", "Depends on thimble used", "",
    "Depends on Wheel Used", "Italic", "Emphasized", "Courier Port",
};

// How many leading texts of `seen` (in order of first use) match `listed`.
long leading_matches(const std::vector<std::string>& seen, const std::vector<std::string>& listed) {
    // Counts up to the first difference or the end of the shorter list. With "Dot Matrix",
    // "Laser", "Thermal" seen, the types give 2, since the third listed is "Daisy Wheel". Texts
    // seen after the end of the list add nothing here; how many texts a run holds is a separate
    // figure.
    long n = 0;
    while (n < static_cast<long>(std::min(seen.size(), listed.size())) && seen[n] == listed[n]) ++n;
    return n;
}

// Keeps the order of first use, which a std::set would lose by sorting. The linear search is cheap
// for lists this short.
void add_first_use(std::vector<std::string>& order, const std::string& text) {
    if (std::find(order.begin(), order.end(), text) == order.end()) order.push_back(text);
}

// Builds the quoted part of names such as: records "Laser".
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Fills the map in stages that depend on each other: the entry loop collects the distinct records
// and the tallies per text, the loops after it reduce those tallies to figures, and the last loop
// goes over the collected records again to read each pool text once.
std::map<std::string, long> measure() {
    std::map<std::string, long> m;
    // Seeding every name with 0 gives a figure that is never counted, such as the definitions
    // beginning with "*", a real value of 0. It also makes the map exactly as large as FIGURES
    // unless a measurement below adds a name of its own.
    for (const Figure& f : FIGURES) m[f.name] = 0;
    const testing::LayoutWalk walk(table.image());
    // In the order of the walk's run_begin and run_texts, which are read with the same index;
    // changing the order here would attach the sizes to the wrong names.
    const char* const runs[] = {"definition", "font style", "pitch", "notes", "type"};
    m["image bytes"] = static_cast<long>(table.image().size());
    m["entries"] = table.entry_count();
    // Taken from the layout walk, not from the set of records that the entries refer to, which is
    // collected separately below.
    m["records"] = static_cast<long>(walk.record_offsets.size());
    m["records begin at"] = static_cast<long>(walk.records_begin);
    for (std::size_t i = 0; i < walk.run_begin.size(); ++i) {
        // A run ends where the next begins, and the last ends with the pool. By the expected
        // figures the definition run is 0x412F - 0x316A = 4037 bytes long.
        const std::size_t end = i + 1 < walk.run_begin.size() ? walk.run_begin[i + 1] : walk.pool_end;
        m[std::string(runs[i]) + " run begins at"] = static_cast<long>(walk.run_begin[i]);
        m[std::string(runs[i]) + " run bytes"] = static_cast<long>(end - walk.run_begin[i]);
        m[std::string(runs[i]) + " texts"] = static_cast<long>(walk.run_texts[i]);
    }
    // The size of the tail only. The type run begins at 0x925A (37466) and has 82 bytes, so the
    // pool ends at 37548, and an image of 37552 bytes leaves 4.
    m["zero bytes after the pool"] = static_cast<long>(table.image().size() - walk.pool_end);

    // Offsets of the records met so far. It tells first uses from repeats in the entry loop and is
    // the list of records for the last loop.
    std::set<TableOffset> records;
    std::vector<std::string> types, pitches;
    std::set<std::uint16_t> masks;
    // Both tallies are kept per distinct record, not per entry, and are keyed by the text itself,
    // so equal texts count together wherever they are stored.
    std::map<std::string, long> style_slots, definition_records;
    // The shortest length starts far above any expected name length, so that the first entry
    // replaces it.
    long longest_name = 0, shortest_name = 1000;
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        const TableOffset r = table.entry_record(i);
        // True only for the first entry that refers to the record. With 203 entries on 197
        // records, it is false for six of them.
        const bool first_use = records.insert(r).second;
        const std::string name = str(table.entry_name(i));
        const std::string type = str(table.record_type(r));
        const std::string definition = str(table.record_definition(r));
        const std::string notes = str(table.record_notes(r));
        const std::uint16_t features = table.record_features(r);
        const char disk = static_cast<char>(table.record_disk(r));
        // Raises the entries figure every time but the records figure only on first use, so "Dot
        // Matrix" can have 73 entries and 69 records. Both names must be in FIGURES for whatever
        // is passed here.
        auto count = [&](const std::string& figure) {
            ++m["entries " + figure];
            if (first_use) ++m["records " + figure];
        };
        longest_name = std::max(longest_name, static_cast<long>(name.size()));
        shortest_name = std::min(shortest_name, static_cast<long>(name.size()));
        count(quoted(type));
        for (int b = 0; b < FEATURE_COUNT; ++b) {
            // The same mask is counted for each entry that shares the record, which is why the
            // entries figures can exceed the records figures.
            if (features & (1u << b)) count(std::string("with ") + FEATURE_LABELS[b]);
        }
        // The disk byte is a character and becomes part of the name. Any value but '1' or '2'
        // would add names that no figure has, and the size check would fail.
        count(std::string("on disk ") + disk);
        // Counts the entries that lie on the disk their index calls for. All of them must: 135 for
        // disk 1 and 68 for disk 2 make 203.
        if (disk == (i <= 134 ? '1' : '2')) ++m["entries 0-134 on disk 1, 135-202 on disk 2"];
        // Counted per entry because the name belongs to the entry; two entries sharing a record
        // share its definition but not their names.
        if (definition == name) ++m["entries whose definition is their name"];
        if (!notes.empty()) count("with notes");
        // Everything below is counted once per record. Without this, a record shared by two
        // entries would count its font slots and its definition twice.
        if (!first_use) continue;

        add_first_use(types, type);
        masks.insert(features);
        // Thirteen features give the mask 0x1FFF, and only exact equality counts.
        if (features == (1u << FEATURE_COUNT) - 1) ++m["records with all thirteen features"];
        // The expected 1877 is the sum of the thirteen "records with" feature figures. A bit set
        // above the labelled ones would raise this total without raising any of those.
        m["feature bits set over all records"] += std::popcount(features);
        ++definition_records[definition];
        // Together with the records that have notes this covers every record: 89 + 108 = 197.
        if (notes.empty()) ++m["records with the empty notes text"];
        // The accessors number the fonts from 1, unlike the raw field loop further down, which
        // starts at 0.
        for (int font = 1; font <= FONT_COUNT; ++font) {
            const std::string style = str(table.record_style(r, font));
            const std::string pitch = str(table.record_pitch(r, font));
            // The expected order depends on this nesting: record by record in entry order, and
            // font by font within each record.
            add_first_use(pitches, pitch);
            ++style_slots[style];
            // These tests are independent, not alternatives: a slot with "ND" in both places
            // raises two figures. Both are expected to be 72, so each "ND" pitch stands beside an
            // "ND" style, while two of the 74 "ND" styles have another pitch.
            if (pitch == "10,12,15") ++m["pitch slots \"10,12,15\""];
            if (pitch.find('*') != std::string::npos) ++m["pitch slots with an asterisk"];
            if (pitch == "ND" && style == "ND") ++m["slots \"ND\" as both style and pitch"];
            if (pitch == "ND") ++m["pitch slots \"ND\""];
            if (pitch == "n/a") ++m["pitch slots \"n/a\""];
            if (pitch.empty()) ++m["pitch slots empty"];
        }
    }
    m["longest name"] = longest_name;
    m["shortest name"] = shortest_name;
    m["type texts in the listed order"] = leading_matches(types, TYPE_ORDER);
    m["pitch texts in the listed order"] = leading_matches(pitches, PITCH_ORDER);
    m["distinct feature masks"] = static_cast<long>(masks.size());

    for (const char* style : FREQUENT_STYLES) {
        // The empty style has no quotes in its figure's name. Lookup is case-sensitive, so
        // "Depends on wheel used" and "Depends on Wheel Used" are separate, and a style that no
        // record uses gives 0.
        m[std::string("style slots ") + (*style ? quoted(style) : "empty")] = style_slots[style];
        // Removed once reported, so that the loop below sees only the styles without a figure of
        // their own.
        style_slots.erase(style);
    }
    // The expected maximum of 16 lies just under the 17 of the rarest listed styles, so a style
    // outside the list that becomes as common as those shows up here.
    for (const auto& [style, slots] : style_slots) {
        m["most slots of any other style text"] = std::max(m["most slots of any other style text"], slots);
    }
    for (const auto& [definition, served] : definition_records) {
        // Includes "Epson FX". The expected figures agree: 182 texts serve 197 records, 15 more
        // uses than texts, of which "Epson FX" with 4 records accounts for 3 and twelve others
        // with 2 records for one each.
        if (served > 1) ++m["definitions serving more than one record"];
        if (definition == "Epson FX") {
            m["records served by \"Epson FX\""] = served;
        } else {
            m["most records served by any other definition"] =
                std::max(m["most records served by any other definition"], served);
        }
        if (definition.front() == '*') ++m["definitions beginning with \"*\""];
    }

    // The texts of each run, read once each from the pool.
    m["shortest definition text"] = 1000;
    // One set for each kind of field, holding offsets and not texts: a text is examined once
    // however many records share it, while equal texts stored at two offsets would both be
    // examined.
    std::set<TableOffset> seen_definitions, seen_styles, seen_pitches, seen_notes, seen_types;
    for (TableOffset r : records) {
        // The text that the record's field refers to, when no record before used it.
        auto once = [&](std::set<TableOffset>& seen, std::size_t field) -> std::optional<std::string> {
            // The field is a 16-bit offset with the low byte first: bytes 0x6A 0x31 give 0x316A.
            // The shift binds tighter than the OR, so it moves only the second byte. The field is
            // read raw because the offset itself is the key for spotting repeats.
            const auto at =
                static_cast<TableOffset>(table.image()[r + field] | table.image()[r + field + 1] << 8);
            if (!seen.insert(at).second) return std::nullopt;
            return str(table.text_at(at));
        };
        // The condition asks whether the offset is new, not whether the text has content: an
        // optional holding an empty string is still true.
        if (const auto d = once(seen_definitions, RECORD_DEFINITION)) {
            m["shortest definition text"] =
                std::min(m["shortest definition text"], static_cast<long>(d->size()));
            m["longest definition text"] =
                std::max(m["longest definition text"], static_cast<long>(d->size()));
        }
        // Counts from 0 because it steps through the two-byte fields themselves: the third font's
        // style offset, f = 2, lies 4 bytes after RECORD_STYLES.
        for (int f = 0; f < FONT_COUNT; ++f) {
            if (const auto s = once(seen_styles, RECORD_STYLES + 2 * f)) {
                m["longest style text"] = std::max(m["longest style text"], static_cast<long>(s->size()));
                // The empty style is among the texts, and an empty string has no last byte to look
                // at.
                if (!s->empty() && s->back() == '\x04') ++m["style texts ending in 0x04"];
            }
            if (const auto p = once(seen_pitches, RECORD_PITCHES + 2 * f)) {
                m["longest pitch text"] = std::max(m["longest pitch text"], static_cast<long>(p->size()));
            }
        }
        if (const auto n = once(seen_notes, RECORD_NOTES)) {
            m["longest notes text"] = std::max(m["longest notes text"], static_cast<long>(n->size()));
            // Adds up over the distinct notes texts, so a text shared by several records
            // contributes its NL bytes once. The length above includes those bytes too.
            m["NL bytes in notes texts"] += std::count(n->begin(), n->end(), '\n');
            if (!n->empty() && n->front() == '\x04') ++m["notes texts beginning with 0x04"];
        }
        if (const auto t = once(seen_types, RECORD_TYPE)) {
            m["longest type text"] = std::max(m["longest type text"], static_cast<long>(t->size()));
        }
    }
    return m;
}

// Uses EXPECT and not ASSERT, so one run reports every figure that differs, both as a failure and
// as a row of a table that is easy to compare with FIGURES.
TEST(TableFigures, EveryFigureHolds) {
    const std::map<std::string, long> measured = measure();
    // A measurement under a name that no figure has would leave its figure at 0.
    EXPECT_EQ(measured.size(), std::size(FIGURES)) << "a measured name matches no figure";
    bool header_printed = false;  // only the figures that differ are listed
    for (const Figure& f : FIGURES) {
        // The map is const, so it is searched with find, because operator[] could insert.
        const auto at = measured.find(f.name);
        const long value = at == measured.end() ? 0 : at->second;
        EXPECT_EQ(value, f.expected) << f.name;
        if (value == f.expected) continue;
        if (!header_printed) std::printf("%-46s %8s %8s\n", "figure", "expected", "measured");
        header_printed = true;
        // Offsets of the runs are printed in hexadecimal, as FIGURES writes them: 37466 appears as
        // 0x925A. Three blanks, "0x" and four digits take nine columns, the same as a blank and an
        // eight-wide number, so both kinds of row line up under the header.
        const char* format =
            std::string(f.name).ends_with("begins at") ? "%-46s   0x%04lX   0x%04lX\n" : "%-46s %8ld %8ld\n";
        std::printf(format, f.name, f.expected, value);
    }
}

// A notes text that needs more than the seven rows, or holds 49 bytes without
// a blank, loses its end on the screen; only trailing NL bytes may go unseen.
TEST(TableFigures, EveryNotesTextShowsWhole) {
    // Goes by entry and not by record, so that a failure names the printer; a shared record is
    // simply checked again under its other name.
    for (unsigned i = 0; i < table.entry_count(); ++i) {
        // Laid out by the detail screen's own line breaking, drawing nothing.
        const std::string unseen =
            str(lay_out_notes(table.record_notes(table.entry_record(i)), [](auto...) {}));
        // npos means that nothing but NL is left, which holds for an empty remainder and for one
        // of two NL bytes alike. A remainder of an NL followed by a word gives 1 and fails.
        EXPECT_EQ(unseen.find_first_not_of('\n'), std::string::npos)
            << str(table.entry_name(i)) << ": \"" << unseen << "\" is not shown";
    }
}

}  // namespace
}  // namespace scrivo
