/*
 * Lays out a checked PrinterSource as the bytes of the printer table and prints them as C++
 * source. lay_out_table works in two passes: it first fixes where each entry, record and text
 * begins, then writes the bytes in that same order, so a change to one pass needs the same change
 * in the other. The order is index, end mark, count, entries, records, five runs of texts and
 * padding. The list of regions it returns with the bytes gives table_image_cpp its summary table
 * and the headings between the numbers.
 */
#include "tools/table_image.h"

#include <array>
#include <cstdio>
#include <map>

#include "tools/hex.h"

namespace scrivo::table {
namespace {

constexpr std::size_t MAX_OFFSET = 0xFFFF;
constexpr std::size_t IMAGE_ALIGNMENT = 16;
constexpr std::uint16_t INDEX_END = 0xFFFF;

// A TableOffset, refused when it does not fit in 16 bits.
std::uint16_t offset_word(std::size_t offset, const std::string& printer, const std::string& what) {
    // Tested before the cast, which would drop the upper bits and point somewhere else in the
    // table.
    if (offset > MAX_OFFSET) {
        throw SourceError("printer \"" + escape_text(printer) + "\": " + what + ": would begin at " +
                          hex(offset, 4) + ", past 0xFFFF, the reach of a table offset");
    }
    return static_cast<std::uint16_t>(offset);
}

// One run of the pool: each distinct text once, in order of first use.
class Run {
public:
    Run(std::string name, std::size_t begin) : name_(std::move(name)), begin_(begin) {}

    // In a run that begins at 100, "ab" gets 100 and "c" gets 103; a second "ab" gets 100 again
    // and adds nothing, so end() is 105. An empty text still takes its NUL.
    std::uint16_t place(const std::string& text, const Record& record, const std::string& field) {
        auto [at, added] = offsets_.try_emplace(text, begin_ + bytes_.size());
        if (added) {
            bytes_ += text;
            bytes_ += '\0';
        }
        return offset_word(at->second, record.owner, field);
    }
    // Right as the next run's beginning only after this run's last text is placed.
    std::size_t end() const { return begin_ + bytes_.size(); }
    Region region() const { return {name_, begin_, bytes_.size(), offsets_.size()}; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string name_;
    std::size_t begin_;
    std::string bytes_;
    std::map<std::string, std::size_t> offsets_;
};

struct RecordOffsets {
    std::uint16_t type = 0;
    std::uint16_t definition = 0;
    std::array<std::uint16_t, FONT_COUNT> styles{};
    std::array<std::uint16_t, FONT_COUNT> pitches{};
    std::uint16_t notes = 0;
};

std::string font_field(int font, const char* part) { return "font " + std::to_string(font + 1) + " " + part; }

// Low byte first: 0x1234 is written as 0x34, 0x12.
void put_word(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

TableImage lay_out_table(const PrinterSource& source) {
    const std::vector<Printer>& printers = source.printers;

    // Records stand in the order in which the entries first refer to them.
    std::vector<std::size_t> record_order;
    // Gives each record's place in the image; SIZE_MAX marks one not yet met. If the printers
    // refer to records 2, 0 and 2, record_order is {2, 0}, slot[2] is 0 and slot[0] is 1.
    std::vector<std::size_t> slot(source.records.size(), SIZE_MAX);
    for (const Printer& p : printers) {
        if (slot[p.record] == SIZE_MAX) {
            slot[p.record] = record_order.size();
            record_order.push_back(p.record);
        }
    }

    const std::size_t index_end = 2 * printers.size();
    const std::size_t entries_begin = index_end + 4;  // the 0xFFFF and the count word
    std::vector<std::uint16_t> entry_offsets;
    std::size_t cursor = entries_begin;
    for (const Printer& p : printers) {
        // With three printers the index ends at 6 and the entries begin at 10; a first name of 8
        // bytes makes an entry of 11 bytes, which puts the second entry at 21.
        entry_offsets.push_back(offset_word(cursor, p.name, "entry"));
        cursor += p.name.size() + 3;  // name, NUL, record word
    }
    const std::size_t records_begin = cursor;
    // Counts on RECORD_SIZE being the number of bytes the record loop below writes; otherwise the
    // text offsets would miss their texts.
    const std::size_t pool_begin = records_begin + record_order.size() * RECORD_SIZE;

    // The five runs, back to back; each run's texts are placed over all the
    // records before the next run begins, so each run starts where the last ended.
    std::vector<RecordOffsets> placed(source.records.size());
    Run definitions("definition texts", pool_begin);
    for (std::size_t r : record_order) {
        placed[r].definition =
            definitions.place(source.records[r].definition, source.records[r], "definition");
    }
    Run styles("font style texts", definitions.end());
    for (std::size_t r : record_order) {
        for (int f = 0; f < FONT_COUNT; ++f) {
            placed[r].styles[f] =
                styles.place(source.records[r].fonts[f].style, source.records[r], font_field(f, "style"));
        }
    }
    Run pitches("pitch texts", styles.end());
    for (std::size_t r : record_order) {
        for (int f = 0; f < FONT_COUNT; ++f) {
            placed[r].pitches[f] =
                pitches.place(source.records[r].fonts[f].pitch, source.records[r], font_field(f, "pitch"));
        }
    }
    Run notes("notes texts", pitches.end());
    for (std::size_t r : record_order) {
        placed[r].notes = notes.place(source.records[r].notes, source.records[r], "notes");
    }
    Run types("type texts", notes.end());
    for (std::size_t r : record_order) {
        placed[r].type = types.place(source.records[r].type, source.records[r], "type");
    }
    // Has to list the runs in the order in which they were chained above, because their bytes are
    // written from this list.
    const Run* runs[] = {&definitions, &styles, &pitches, &notes, &types};

    TableImage image;
    std::vector<std::uint8_t>& out = image.bytes;
    for (std::uint16_t offset : entry_offsets) put_word(out, offset);
    put_word(out, INDEX_END);
    // The cast loses nothing: a printer takes five bytes or more in index and entries, so
    // offset_word has thrown long before the count reaches 0xFFFF.
    put_word(out, static_cast<std::uint16_t>(printers.size()));
    for (const Printer& p : printers) {
        out.insert(out.end(), p.name.begin(), p.name.end());
        out.push_back(0);
        // Goes by slot, the place in the image, not by p.record, the index in the source; the two
        // may differ.
        const std::size_t record_offset = records_begin + slot[p.record] * RECORD_SIZE;
        put_word(out, offset_word(record_offset, p.name, "record"));
    }
    for (std::size_t r : record_order) {
        const Record& record = source.records[r];
        const RecordOffsets& o = placed[r];
        put_word(out, o.type);
        put_word(out, o.definition);
        for (std::uint16_t style : o.styles) put_word(out, style);
        for (std::uint16_t pitch : o.pitches) put_word(out, pitch);
        put_word(out, record.features);
        put_word(out, o.notes);
        out.push_back(static_cast<std::uint8_t>(record.disk));
    }
    for (const Run* run : runs) out.insert(out.end(), run->bytes().begin(), run->bytes().end());
    const std::size_t pool_end = out.size();
    // Rounds up to a multiple of 16 and fills with zeros: 35 becomes 48, while 32 stays 32.
    out.resize((pool_end + IMAGE_ALIGNMENT - 1) / IMAGE_ALIGNMENT * IMAGE_ALIGNMENT, 0);

    // table_image_cpp relies on regions standing in ascending order of begin.
    image.regions = {
        {"index", 0, index_end, printers.size()},
        {"end of index", index_end, 2, 0},
        {"entry count", index_end + 2, 2, 0},
        {"entries", entries_begin, records_begin - entries_begin, printers.size()},
        {"records", records_begin, pool_begin - records_begin, record_order.size()},
    };
    for (const Run* run : runs) image.regions.push_back(run->region());
    image.regions.push_back({"padding", pool_end, out.size() - pool_end, 0});
    return image;
}

std::string table_image_cpp(const TableImage& image, std::string_view source_name) {
    std::string out = "// Generated by printer-table-generator from " + std::string(source_name) +
                      "; edit that file, not this one.\n//\n";
    char line[128];
    std::snprintf(line, sizeof line, "// %-18s %-7s %7s %6s\n", "Region", "Offset", "Bytes", "Items");
    out += line;
    for (const Region& r : image.regions) {
        std::snprintf(line, sizeof line, "// %-18s %-7s %7zu %6zu\n", r.name.c_str(), hex(r.begin, 4).c_str(),
                      r.length, r.items);
        out += line;
    }
    std::snprintf(line, sizeof line, "// %-18s %-7s %7zu\n", "image", "", image.bytes.size());
    out += line;

    out +=
        "\n#include <cstdint>\n#include <span>\n\n#include \"database/printer_table.h\"\n\n"
        "namespace scrivo {\nnamespace {\n\n";
    out += "constexpr std::uint8_t IMAGE[" + std::to_string(image.bytes.size()) + "] = {";
    std::size_t next_region = 0;
    // Starts as a full row, so that a row begins before the first byte.
    std::size_t column = 16;
    for (std::size_t i = 0; i < image.bytes.size(); ++i) {
        // A loop, since an empty region begins at the same offset as the one after it; padding of
        // length 0 begins past the last byte and is not reached.
        while (next_region < image.regions.size() && image.regions[next_region].begin <= i) {
            const Region& r = image.regions[next_region++];
            if (r.length == 0) continue;
            out += "\n    // " + r.name + " at " + hex(r.begin, 4);
            column = 16;
        }
        if (column == 16) {
            out += "\n   ";
            column = 0;
        }
        out += " " + hex(image.bytes[i], 2) + ",";
        ++column;
    }
    out +=
        "\n};\n\n}  // namespace\n\n"
        "const PrinterTable& builtin_printer_table() {\n"
        "    static constexpr PrinterTable table{std::span<const std::uint8_t>(IMAGE)};\n"
        "    return table;\n"
        "}\n\n"
        "}  // namespace scrivo\n";
    return out;
}

}  // namespace scrivo::table
