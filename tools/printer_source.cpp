/*
 * Turns the line-based printer source into a checked PrinterSource, or throws SourceError at the
 * first fault. Parser::parse opens a block at a printer line and hands the lines below it to
 * add_field; finish_block checks the block as a whole and stores it once the next one starts or
 * the text ends. With the blocks stored, shared records are resolved, then the records are built
 * and refused if two are equal. The open block also supplies the printer name in messages, so the
 * later checks set it again before they fail. escape_text writes what unescape reads.
 */
#include "tools/printer_source.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "tools/hex.h"

namespace scrivo::table {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
// Works on ASCII letters alone and returns an unsigned value, so bytes above 0x7F sort after ASCII
// and no locale plays a part.
unsigned char upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view text) { return "\"" + escape_text(text) + "\""; }

// Where a byte other than printable ASCII may stand in a text.
enum class Silent { nowhere, last_byte, first_byte };

struct TextRule {
    std::size_t min_length;
    std::size_t max_length;
    bool nl_allowed;
    Silent silent;
};

constexpr TextRule NAME_RULE{MIN_NAME, MAX_NAME, false, Silent::nowhere};
constexpr TextRule TYPE_RULE{1, MAX_TYPE, false, Silent::nowhere};
constexpr TextRule DEFINITION_RULE{1, MAX_DEFINITION, false, Silent::nowhere};
constexpr TextRule STYLE_RULE{0, MAX_STYLE, false, Silent::last_byte};
constexpr TextRule PITCH_RULE{0, MAX_PITCH, false, Silent::nowhere};
constexpr TextRule NOTES_RULE{0, MAX_NOTES, true, Silent::first_byte};

constexpr const char* TRAILING_BLANK = "the line ends in a blank; write \\x20 for a blank that ends a text";

// One printer block as written, before its checks as a whole.
struct Block {
    int line = 0;
    std::string name;
    std::map<std::string, int, std::less<>> given;  // field -> line, for repeats
    std::optional<std::string> type;
    std::optional<std::string> definition;
    std::optional<char> disk;
    std::optional<std::uint16_t> features;
    std::optional<std::string> notes;
    std::optional<std::string> same_as;
    std::vector<Font> fonts;
};

// block_ and blocks_ keep what a parse leaves in them, so parse_printer_source makes a new Parser
// for each call.
class Parser {
public:
    explicit Parser(std::string_view source_name) : source_name_(source_name) {}

    PrinterSource parse(std::string_view text);

private:
    [[noreturn]] void fail(int line, std::string_view field, const std::string& problem) const;
    std::string unescape(std::string_view raw, int line, std::string_view field) const;
    void check_text(const std::string& text, const TextRule& rule, int line, std::string_view field) const;

    void start_block(std::string_view raw_name, int line, bool blank_at_end);
    void add_field(std::string_view keyword, std::string_view value, int line);
    void add_font(std::string_view value, int line);
    std::uint16_t parse_features(std::string_view value, int line) const;
    void finish_block();
    void resolve_shared_records();
    void refuse_equal_records(const std::vector<Record>& records, const std::vector<const Block*>& holders);

    std::string_view source_name_;
    // Set while a block is being read, and again by the later checks, because fail takes the
    // printer's name from it.
    std::optional<Block> block_;
    std::vector<Block> blocks_;
};

// Builds "source:line: printer "NAME": field: problem". The printer part is left out while no
// block is set, the field part when field is empty.
void Parser::fail(int line, std::string_view field, const std::string& problem) const {
    std::string message = std::string(source_name_) + ":" + std::to_string(line) + ": ";
    if (block_) message += "printer " + quoted(block_->name) + ": ";
    if (!field.empty()) message += std::string(field) + ": ";
    throw SourceError(message + problem);
}

// Decodes in one pass and does not look at a decoded byte again, so \\n in the source gives a
// backslash and an n, not an NL.
std::string Parser::unescape(std::string_view raw, int line, std::string_view field) const {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text += raw[i];
            continue;
        }
        if (++i == raw.size()) fail(line, field, "a backslash ends the line; write \\\\ for a backslash");
        switch (raw[i]) {
        case 'n': text += BYTE_NL; break;
        case '\\': text += '\\'; break;
        case '|': text += '|'; break;
        case 'x': {
            auto nibble = [](char c) -> int {
                if (is_digit(c)) return c - '0';
                if (upper(c) >= 'A' && upper(c) <= 'F') return upper(c) - 'A' + 10;
                return -1;
            };
            const int high = i + 1 < raw.size() ? nibble(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? nibble(raw[i + 2]) : -1;
            if (high < 0 || low < 0) fail(line, field, "\\x needs two hex digits");
            // For \x41, high is 4 and low is 1, which gives 4 * 16 + 1 = 65, the letter A.
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: fail(line, field, std::string("unknown escape \\") + raw[i]);
        }
    }
    return text;
}

void Parser::check_text(const std::string& text, const TextRule& rule, int line,
                        std::string_view field) const {
    if (text.empty() && rule.min_length > 0) fail(line, field, "empty");
    if (text.size() < rule.min_length) {
        fail(line, field,
             std::to_string(text.size()) + " bytes, shortest allowed is " + std::to_string(rule.min_length));
    }
    if (text.size() > rule.max_length) {
        fail(line, field,
             std::to_string(text.size()) + " bytes, longest allowed is " + std::to_string(rule.max_length));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b <= 0x7E) continue;
        if (b == BYTE_NL && rule.nl_allowed) continue;
        if (b == BYTE_SILENT && rule.silent == Silent::last_byte && i + 1 == text.size()) continue;
        if (b == BYTE_SILENT && rule.silent == Silent::first_byte && i == 0) continue;
        std::string problem = "byte " + hex(b, 2) + " at position " + std::to_string(i) + " is not allowed";
        if (b == BYTE_NL) {
            problem += " (NL stands only in notes)";
        } else if (b == BYTE_SILENT) {
            problem += " (0x04 stands only last in a font style or first in notes)";
        } else {
            problem += " (texts hold printable ASCII 0x20-0x7E)";
        }
        fail(line, field, problem);
    }
}

PrinterSource Parser::parse(std::string_view text) {
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // Without a final newline end is npos, and end + 1 would wrap to 0: nothing would be
        // removed and the loop would not finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const bool blank_at_end = !raw.empty() && is_blank(raw.back());
        raw = trim(raw);
        // Blank and comment lines have been counted already, so line numbers in messages stay
        // true. A # further along a line belongs to the value.
        if (raw.empty() || raw.front() == '#') continue;
        std::size_t split = 0;
        while (split < raw.size() && !is_blank(raw[split])) ++split;
        const std::string_view keyword = raw.substr(0, split);
        const std::string_view value = trim(raw.substr(split));

        if (keyword == "printer") {
            start_block(value, line, blank_at_end);
        } else if (!block_) {
            fail(line, "",
                 "\"" + std::string(keyword) +
                     "\" before the first printer; a block starts with \"printer NAME\"");
        } else {
            // An invisible blank must not decide a text: it is written \x20.
            if (blank_at_end) fail(line, keyword, TRAILING_BLANK);
            add_field(keyword, value, line);
        }
    }
    if (block_) finish_block();
    if (blocks_.empty()) throw SourceError(std::string(source_name_) + ": no printers");
    // Has to come before the records are built: the at() lookup at the end relies on each same-as
    // naming a block with its own record.
    resolve_shared_records();

    PrinterSource source;
    std::map<std::string, std::size_t, std::less<>> record_of;
    std::vector<const Block*> holders;  // the block of each record
    // finish_block has made sure that a block without same-as has type, definition, disk and
    // features, so the dereferences below hold; notes alone may be absent and become empty.
    for (const Block& b : blocks_) {
        if (b.same_as) continue;
        holders.push_back(&b);
        Record r;
        r.owner = b.name;
        r.type = *b.type;
        r.definition = *b.definition;
        // The array has room for FONT_COUNT fonts, the exact number finish_block demands; more
        // would write past its end.
        std::copy(b.fonts.begin(), b.fonts.end(), r.fonts.begin());
        r.features = *b.features;
        r.notes = b.notes.value_or("");
        r.disk = *b.disk;
        // Read before push_back, the size is the index the new record will get.
        record_of[b.name] = source.records.size();
        source.records.push_back(std::move(r));
    }
    refuse_equal_records(source.records, holders);
    // For blocks A, B (same-as A) and C the records are A = 0 and C = 1, and the printers get 0, 0
    // and 1. Block order is display order, since start_block refuses other orders.
    for (const Block& b : blocks_) {
        source.printers.push_back({b.name, record_of.at(b.same_as ? *b.same_as : b.name)});
    }
    return source;
}

// Stores line and name first, so that a failure in the checks that follow names the new printer.
void Parser::start_block(std::string_view raw_name, int line, bool blank_at_end) {
    if (block_) finish_block();
    block_.emplace();
    block_->line = line;
    block_->name = unescape(raw_name, line, "name");
    if (blank_at_end) fail(line, "name", TRAILING_BLANK);
    check_text(block_->name, NAME_RULE, line, "name");
    if (blocks_.empty()) return;
    const std::string& previous = blocks_.back().name;
    // Comparing with the neighbour is enough: when each name comes strictly after the one before,
    // no two in the whole source are equal.
    const int order = compare_display_names(previous, block_->name);
    if (order == 0) {
        fail(line, "name",
             "the same as " + quoted(previous) + " in display order (case ignored, numbers by value)");
    }
    if (order > 0)
        fail(line, "name",
             "out of display order: it comes before " + quoted(previous) + ", the printer above it");
}

void Parser::add_field(std::string_view keyword, std::string_view value, int line) {
    Block& b = *block_;
    if (keyword == "font") {
        add_font(value, line);
        return;
    }
    constexpr std::string_view FIELDS[] = {"type", "definition", "disk", "features", "notes", "same-as"};
    if (std::find(std::begin(FIELDS), std::end(FIELDS), keyword) == std::end(FIELDS)) {
        fail(line, "", "unknown field \"" + std::string(keyword) + "\"");
    }
    // On a repeat try_emplace leaves the stored line as it was, so the message can point to the
    // first use.
    if (auto [at, inserted] = b.given.try_emplace(std::string(keyword), line); !inserted) {
        fail(line, keyword, "given twice (first on line " + std::to_string(at->second) + ")");
    }
    if (keyword == "type") {
        b.type = unescape(value, line, keyword);
        check_text(*b.type, TYPE_RULE, line, keyword);
    } else if (keyword == "definition") {
        b.definition = unescape(value, line, keyword);
        check_text(*b.definition, DEFINITION_RULE, line, keyword);
    } else if (keyword == "disk") {
        // Compared as written, without unescape: \x31 is refused although it stands for 1.
        if (value != "1" && value != "2")
            fail(line, keyword, "\"" + std::string(value) + "\" is not a printer disk; use 1 or 2");
        b.disk = value.front();
    } else if (keyword == "features") {
        b.features = parse_features(value, line);
    } else if (keyword == "notes") {
        b.notes = unescape(value, line, keyword);
        check_text(*b.notes, NOTES_RULE, line, keyword);
    } else if (keyword == "same-as") {
        // Checked here just for being empty; the printer it names may stand further down, so
        // resolve_shared_records looks it up later.
        b.same_as = unescape(value, line, keyword);
        if (b.same_as->empty()) fail(line, keyword, "empty; name the printer whose record this one shares");
    }
}

void Parser::add_font(std::string_view value, int line) {
    Block& b = *block_;
    const std::string field = "font " + std::to_string(b.fonts.size() + 1);
    if (b.fonts.size() == FONT_COUNT)
        fail(line, "font", "more than " + std::to_string(FONT_COUNT) + " fonts");
    // The bar that separates style and pitch is the first one not escaped.
    std::size_t bar = std::string_view::npos;
    // Searches the text as written; once decoded, an escaped bar would look like a separator.
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Skips whatever follows the backslash. In \\| the second backslash is skipped, so the bar
        // after it does separate.
        if (value[i] == '\\') {
            ++i;
        } else if (value[i] == '|') {
            if (bar != std::string_view::npos)
                fail(line, field, "two bars; write \\| for a bar inside a text");
            bar = i;
        }
    }
    if (bar == std::string_view::npos) fail(line, field, "expected \"style | pitch\"");
    Font font;
    // Trimming comes before decoding, so the blanks around the bar are dropped while a blank
    // written as \x20 is kept.
    font.style = unescape(trim(value.substr(0, bar)), line, field + " style");
    font.pitch = unescape(trim(value.substr(bar + 1)), line, field + " pitch");
    check_text(font.style, STYLE_RULE, line, field + " style");
    check_text(font.pitch, PITCH_RULE, line, field + " pitch");
    b.fonts.push_back(std::move(font));
}

// Applies the words from left to right. "all -hmi" sets the 13 bits, 0x1FFF, then clears bit 10,
// 0x0400, and leaves 0x1BFF.
std::uint16_t Parser::parse_features(std::string_view value, int line) const {
    // An empty list is refused, yet a mask of 0 can be written: "-bold" alone clears a bit that is
    // not set.
    if (value.empty()) fail(line, "features", "empty; list the features the printer performs completely");
    constexpr std::uint16_t ALL = (1u << FEATURE_COUNT) - 1;
    std::uint16_t mask = 0;
    while (!(value = trim(value)).empty()) {
        std::size_t end = 0;
        while (end < value.size() && !is_blank(value[end])) ++end;
        std::string_view word = value.substr(0, end);
        value.remove_prefix(end);
        // Overwrites the mask, so a "-" word that stands before "all" has no effect.
        if (word == "all") {
            mask = ALL;
            continue;
        }
        const bool clear = word.front() == '-';
        if (clear) word.remove_prefix(1);
        // A bit's number is its name's index in FEATURE_NAMES, so reordering that list changes the
        // masks.
        int bit = 0;
        while (bit < FEATURE_COUNT && FEATURE_NAMES[bit] != word) ++bit;
        if (bit == FEATURE_COUNT) {
            std::string known;
            for (std::string_view name : FEATURE_NAMES)
                known += (known.empty() ? "" : " ") + std::string(name);
            fail(line, "features",
                 "unknown feature \"" + std::string(word) + "\" (known: all " + known + ")");
        }
        const auto flag = static_cast<std::uint16_t>(1u << bit);
        mask = static_cast<std::uint16_t>(clear ? mask & ~flag : mask | flag);
    }
    return mask;
}

void Parser::finish_block() {
    Block& b = *block_;
    // given holds same-as itself as well, which the loop passes over; the fonts are not in given
    // and need their own test.
    if (b.same_as) {
        for (const auto& [field, line] : b.given) {
            if (field != "same-as")
                fail(line, field, "a printer that shares a record has no fields of its own");
        }
        if (!b.fonts.empty()) fail(b.line, "font", "a printer that shares a record has no fields of its own");
    } else {
        if (!b.type) fail(b.line, "type", "missing");
        if (!b.definition) fail(b.line, "definition", "missing");
        if (!b.disk) fail(b.line, "disk", "missing");
        if (!b.features) fail(b.line, "features", "missing");
        // add_font has refused a surplus already, so this catches too few.
        if (b.fonts.size() != FONT_COUNT) {
            fail(b.line, "font",
                 std::to_string(b.fonts.size()) + " fonts, a record has exactly " +
                     std::to_string(FONT_COUNT));
        }
    }
    // b refers into block_, so the move has to come before the reset.
    blocks_.push_back(std::move(b));
    block_.reset();
}

// Runs once all blocks are stored, so a same-as may name a printer above or below.
void Parser::resolve_shared_records() {
    std::map<std::string, const Block*, std::less<>> by_name;
    for (const Block& b : blocks_) by_name[b.name] = &b;
    for (const Block& b : blocks_) {
        if (!b.same_as) continue;
        const int line = b.given.at("same-as");
        block_ = b;  // names the printer in a message
        // Matches the exact bytes, unlike the display order, which ignores case.
        const auto target = by_name.find(*b.same_as);
        if (target == by_name.end()) fail(line, "same-as", "no printer named " + quoted(*b.same_as));
        // Refusing a target that shares a record itself keeps each reference to one step; it also
        // catches a printer that names itself.
        if (target->second->same_as) {
            fail(line, "same-as",
                 quoted(*b.same_as) + " has no record of its own; name the printer that holds it");
        }
        block_.reset();
    }
}

// Two printers that show the same screen share one record ("same-as"); two
// equal records would show one screen while the table holds it twice.
void Parser::refuse_equal_records(const std::vector<Record>& records,
                                  const std::vector<const Block*>& holders) {
    // The tuple holds references, not copies, so records must stay unchanged while the map lives.
    // owner is left out: with it no two records would be equal.
    auto fields = [](const Record& r) {
        return std::tie(r.type, r.definition, r.fonts, r.features, r.notes, r.disk);
    };
    std::map<decltype(fields(records[0])), std::size_t> first_holder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto [at, added] = first_holder.try_emplace(fields(records[i]), i);
        if (added) continue;
        block_ = *holders[i];  // names the printer in a message
        fail(holders[i]->line, "record",
             "the same as the record of " + quoted(holders[at->second]->name) + "; write \"same-as " +
                 escape_text(holders[at->second]->name) + "\" to share it, or make the printers differ");
    }
}

}  // namespace

PrinterSource parse_printer_source(std::string_view text, std::string_view source_name) {
    return Parser(source_name).parse(text);
}

// Puts "A9" before "A10": the letters match, then the run 9 is shorter than 10. Byte order would
// put "A10" first.
int compare_display_names(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t a_end = i;
            std::size_t b_end = j;
            while (a_end < a.size() && is_digit(a[a_end])) ++a_end;
            while (b_end < b.size() && is_digit(b[b_end])) ++b_end;
            // Compared by value: leading zeros aside, the longer run is the greater number.
            std::string_view x = a.substr(i, a_end - i);
            std::string_view y = b.substr(j, b_end - j);
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            // Comparing lengths and then digits avoids converting to an integer, so no run is too
            // long. "007" and "7" both become "7" and count as equal.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            i = a_end;
            j = b_end;
            continue;
        }
        const unsigned char x = upper(a[i]);
        const unsigned char y = upper(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    const bool a_done = i == a.size();
    const bool b_done = j == b.size();
    if (a_done && b_done) return 0;
    return a_done ? -1 : 1;
}

std::string escape_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A plain blank at either end would be lost to trim when the text is read back; one in the
        // middle is kept as it is.
        const bool at_edge = i == 0 || i + 1 == text.size();
        if (b == '\\') {
            out += "\\\\";
        } else if (b == static_cast<unsigned char>(BYTE_NL)) {
            // Tested before the range check below, which would write an NL as a \x escape.
            out += "\\n";
        } else if (b < 0x20 || b > 0x7E || (b == ' ' && at_edge)) {
            out += "\\x" + hex(b, 2).substr(2);
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

}  // namespace scrivo::table
