/*
 * Constructing a LayoutWalk reads the image once from front to back and collects a message for
 * each breach it meets. One running cursor joins the stages: entries, then records, then pool,
 * each starting where the one before it ended. A breach that leaves later offsets without meaning
 * stops the walk, while a bad byte, length or digit is noted and the walk goes on. An empty fault
 * list therefore means that the walk reached the end.
 */
#pragma once
// An independent walk over a table image that lists every way in which it
// breaks the layout the program reads: the index chain, its 0xFFFF and count
// word, the entries, the records in order of first use, the five pool runs
// back to back with each text once and in order of first use, the bytes
// allowed in names and texts, the greatest lengths and the zero padding.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "database/printer_table.h"
#include "tools/hex.h"

namespace scrivo::testing {

// Limits for one kind of text, applied by check_bytes. The walk also builds one by hand for entry
// names, where first_field and fields play no part.
struct RunRule {
    const char* name;
    std::size_t first_field;  // byte offset of the run's first word in a record
    int fields;               // words per record
    std::size_t min_length;
    std::size_t max_length;
    bool nl_allowed;
    bool silent_last;   // 0x04 allowed as the last byte
    bool silent_first;  // 0x04 allowed as the first byte
};

// The pool's runs in image order.
inline constexpr RunRule POOL_RUNS[] = {
    {"definition", RECORD_DEFINITION, 1, 1, 31, false, false, false},
    {"font style", RECORD_STYLES, FONT_COUNT, 0, 34, false, true, false},
    {"pitch", RECORD_PITCHES, FONT_COUNT, 0, 11, false, false, false},
    {"notes", RECORD_NOTES, 1, 0, 313, true, false, true},
    {"type", RECORD_TYPE, 1, 1, 11, false, false, false},
};

class LayoutWalk {
public:
    // The span is only a view, so the image must live until construction ends; the results are
    // copies.
    explicit LayoutWalk(std::span<const std::uint8_t> image) : image_(image) { walk(); }

    std::vector<std::string> faults;
    std::size_t records_begin = 0;
    std::size_t pool_end = 0;
    std::vector<std::size_t> record_offsets;        // in image order
    // run_begin grows before a run is read and run_texts after it, so a walk that stops inside a
    // run leaves run_begin one longer.
    std::vector<std::size_t> run_begin, run_texts;  // per pool run

private:
    void fault(const std::string& what) { faults.push_back(what); }
    // Reads a word stored low byte first. On failure it records the fault itself and leaves value
    // alone, so a caller need only return.
    bool word(std::size_t at, std::size_t& value) {
        if (at + 2 > image_.size()) {
            fault("word at " + hex(at, 4) + " lies past the image");
            return false;
        }
        value = image_[at] | (image_[at + 1] << 8);
        return true;
    }
    // The NUL-terminated text at `at`, or false when no NUL ends it in the image.
    bool text(std::size_t at, std::string& out) {
        out.clear();
        for (std::size_t i = at; i < image_.size(); ++i) {
            if (image_[i] == 0) return true;
            out += static_cast<char>(image_[i]);
        }
        fault("text at " + hex(at, 4) + " has no NUL in the image");
        return false;
    }
    void check_bytes(const std::string& t, const RunRule& rule, const std::string& where) {
        if (t.size() < rule.min_length || t.size() > rule.max_length) {
            fault(where + ": length " + std::to_string(t.size()));
        }
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto b = static_cast<unsigned char>(t[i]);
            const bool ok = (b >= 0x20 && b <= 0x7E) || (b == 0x0A && rule.nl_allowed) ||
                            (b == 0x04 && rule.silent_last && i + 1 == t.size()) ||
                            (b == 0x04 && rule.silent_first && i == 0);
            if (!ok) fault(where + ": byte " + std::to_string(b) + " at " + std::to_string(i));
        }
    }

    void walk() {
        std::size_t first = 0;
        if (!word(0, first)) return;
        if (first < 6 || first % 2 != 0) return fault("index word 0 is " + hex(first, 4));
        // Entry 0 begins right after the index words, the 0xFFFF and the count word, so its offset
        // gives the count: 0x019A is 410, and (410 - 4) / 2 = 203. The smallest offset let
        // through, 6, stands for one entry.
        const std::size_t count = (first - 4) / 2;
        std::size_t value = 0;
        if (!word(2 * count, value) || value != 0xFFFF) return fault("no 0xFFFF after the index");
        if (!word(2 * count + 2, value) || value != count) return fault("count word is not the index length");

        std::size_t cursor = first;
        std::vector<std::size_t> entry_records;
        for (std::size_t i = 0; i < count; ++i) {
            if (!word(2 * i, value)) return;
            if (value != cursor)
                return fault("index word " + std::to_string(i) + " is not where entry " + std::to_string(i) +
                             " begins");
            std::string name;
            if (!text(cursor, name)) return;
            const RunRule name_rule{"name", 0, 0, 8, 34, false, false, false};
            check_bytes(name, name_rule, "name " + std::to_string(i));
            if (!word(cursor + name.size() + 1, value)) return;
            entry_records.push_back(value);
            // A name, its NUL and a two-byte record offset: "Alps P2000" takes 10 + 1 + 2 = 13
            // bytes, so the next entry must begin 13 bytes on.
            cursor += name.size() + 3;
        }

        records_begin = cursor;
        for (std::size_t r : entry_records) {
            const bool known =
                std::find(record_offsets.begin(), record_offsets.end(), r) != record_offsets.end();
            if (known) continue;
            // A record not seen before must lie right after those already found. Entries using
            // records A, B, A, C need offsets of 0, 1, 0 and 2 record sizes from records_begin.
            const std::size_t expected = records_begin + RECORD_SIZE * record_offsets.size();
            if (r != expected)
                return fault("record " + hex(r, 4) + " is not the next record in order of first use (" +
                             hex(expected, 4) + ")");
            record_offsets.push_back(r);
        }
        cursor = records_begin + RECORD_SIZE * record_offsets.size();
        // Once this holds, each record lies whole in the image, so the loop below reads the disk
        // byte directly and ignores what word returns.
        if (cursor > image_.size()) return fault("records run past the image");
        for (std::size_t r : record_offsets) {
            std::size_t features = 0;
            word(r + RECORD_FEATURES, features);
            if (features >> FEATURE_COUNT) fault("record " + hex(r, 4) + " sets feature bits 13-15");
            const std::uint8_t disk = image_[r + RECORD_DISK];
            if (disk != '1' && disk != '2')
                fault("record " + hex(r, 4) + " has disk byte " + std::to_string(disk));
        }

        for (const RunRule& run : POOL_RUNS) {
            run_begin.push_back(cursor);
            // Both sets start empty for each run, so a field cannot borrow a text from another
            // run, even an equal one.
            std::set<std::size_t> offsets;
            std::set<std::string> texts;
            for (std::size_t r : record_offsets) {
                for (int f = 0; f < run.fields; ++f) {
                    std::size_t at = 0;
                    if (!word(r + run.first_field + 2 * f, at)) return;
                    const std::string where = std::string(run.name) + " text of record " + hex(r, 4) +
                                              " field " + std::to_string(f + 1);
                    // A known offset is a shared text that was already checked; it takes no more
                    // room, so the cursor stays.
                    if (offsets.count(at)) continue;
                    if (at != cursor)
                        return fault(where + " at " + hex(at, 4) +
                                     ": neither an earlier text of its run nor the next (" + hex(cursor, 4) +
                                     ")");
                    std::string t;
                    if (!text(at, t)) return;
                    check_bytes(t, run, where);
                    if (!texts.insert(t).second) fault(where + ": stored twice in its run");
                    offsets.insert(at);
                    cursor += t.size() + 1;
                }
            }
            run_texts.push_back(texts.size());
        }

        pool_end = cursor;
        if (image_.size() % 16 != 0)
            fault("image length " + std::to_string(image_.size()) + " is not a multiple of 16");
        // The subtraction cannot wrap, since each text ended at a NUL inside the image. With the
        // length check above, 0 to 15 bytes of padding are allowed.
        if (image_.size() - pool_end >= 16) fault("more than 15 bytes after the pool");
        for (std::size_t i = pool_end; i < image_.size(); ++i) {
            if (image_[i] != 0) fault("padding byte at " + hex(i, 4) + " is not zero");
        }
    }

    std::span<const std::uint8_t> image_;
};

}  // namespace scrivo::testing
