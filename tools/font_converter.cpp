// vga-font-converter PCF OUTPUT: reads an 8x16 bitmap font in the X11 PCF
// format (already uncompressed), encoded in code page 437, and writes the C++
// file that builds its 256 glyphs into the program. The build runs it, so the
// program reads no font file at run time. A font that is not 8 pixels wide
// and 16 high, or lacks a glyph for one of the 256 bytes that no rule below
// supplies, is refused with exit status 1 and nothing written.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/hex.h"

namespace {

constexpr const char* PROGRAM = "vga-font-converter";
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;

// Table types of the file's table of contents.
constexpr std::uint32_t PCF_ACCELERATORS = 1u << 1;
constexpr std::uint32_t PCF_METRICS = 1u << 2;
constexpr std::uint32_t PCF_BITMAPS = 1u << 3;
constexpr std::uint32_t PCF_BDF_ENCODINGS = 1u << 5;
constexpr std::uint32_t PCF_BDF_ACCELERATORS = 1u << 8;

// Bits of a table's format word.
constexpr std::uint32_t PCF_GLYPH_PAD_MASK = 3u;  // rows padded to 1 << n bytes
constexpr std::uint32_t PCF_BYTE_MASK = 1u << 2;  // set: most significant byte first
constexpr std::uint32_t PCF_BIT_MASK = 1u << 3;   // set: most significant bit first
constexpr std::uint32_t PCF_SCAN_UNIT_SHIFT = 4;  // bytes swapped in units of 1 << n
constexpr std::uint32_t PCF_COMPRESSED_METRICS = 0x100u;
constexpr std::uint16_t NO_GLYPH = 0xFFFF;

// Characters that code page 437 fonts for X11 commonly leave out (they are
// control characters elsewhere), and where ours come from.
constexpr std::uint8_t NUL = 0x00;     // blank on the PC; fonts put a "no glyph" box there
constexpr std::uint8_t BULLET = 0x07;  // the inverse of 0x08, as on the PC
constexpr std::uint8_t INVERSE_BULLET = 0x08;
constexpr std::uint8_t DOUBLE_NOTE = 0x0E;  // drawn here in the style of 0x0D
constexpr std::uint8_t double_note_rows[GLYPH_HEIGHT] = {
    0x00, 0x00, 0x3F, 0x21, 0x3F, 0x21, 0x21, 0x21,  // ..######  ..#....#  ..######
    0x21, 0x21, 0x21, 0xC6, 0x00, 0x00, 0x00, 0x00,  // two stems, heads ##...##. on row 11
};

struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the numbers of one table in the byte order its format word gives.
class TableReader {
public:
    TableReader(const std::vector<std::uint8_t>& file, std::uint32_t offset) : file_(file), at_(offset) {
        // The format word itself is always least significant byte first.
        format = u32(false);
    }
    std::uint32_t format;

    bool msb_first() const { return (format & PCF_BYTE_MASK) != 0; }
    std::uint8_t u8() {
        need(1);
        return file_[at_++];
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsigned_of(2, msb_first())); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() { return unsigned_of(4, msb_first()); }
    std::size_t position() const { return at_; }
    void skip(std::size_t n) {
        need(n);
        at_ += n;
    }

private:
    std::uint32_t u32(bool msb) { return unsigned_of(4, msb); }
    std::uint32_t unsigned_of(int bytes, bool msb) {
        need(bytes);
        std::uint32_t v = 0;
        for (int k = 0; k < bytes; ++k) {
            const std::uint32_t b = file_[at_ + k];
            v |= msb ? b << (8 * (bytes - 1 - k)) : b << (8 * k);
        }
        at_ += bytes;
        return v;
    }
    void need(std::size_t n) const {
        if (at_ + n > file_.size()) throw Refusal("the file ends inside a table");
    }
    const std::vector<std::uint8_t>& file_;
    std::size_t at_;
};

struct Metrics {
    int left, right, width, ascent, descent;
};

std::map<std::uint32_t, std::uint32_t> table_offsets(const std::vector<std::uint8_t>& file) {
    if (file.size() < 8 || file[0] != 0x01 || file[1] != 'f' || file[2] != 'c' || file[3] != 'p') {
        throw Refusal("not a PCF font (no \\1fcp at its start)");
    }
    auto le32 = [&](std::size_t at) {
        if (at + 4 > file.size()) throw Refusal("the table of contents is cut short");
        return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 |
               std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 3]) << 24;
    };
    std::map<std::uint32_t, std::uint32_t> offsets;
    const std::uint32_t count = le32(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 8 + 16 * std::size_t(i);  // type, format, size, offset
        offsets[le32(entry)] = le32(entry + 12);
    }
    return offsets;
}

std::uint32_t offset_of(const std::map<std::uint32_t, std::uint32_t>& offsets, std::uint32_t type,
                        const char* name) {
    const auto it = offsets.find(type);
    if (it == offsets.end()) throw Refusal(std::string("the font has no ") + name + " table");
    return it->second;
}

std::vector<Metrics> read_metrics(const std::vector<std::uint8_t>& file, std::uint32_t offset) {
    TableReader t(file, offset);
    std::vector<Metrics> all;
    if (t.format & PCF_COMPRESSED_METRICS) {
        const int count = t.u16();
        for (int i = 0; i < count; ++i) {
            int v[5];
            for (int& x : v) x = int(t.u8()) - 0x80;
            all.push_back({v[0], v[1], v[2], v[3], v[4]});
        }
    } else {
        const std::uint32_t count = t.u32();
        for (std::uint32_t i = 0; i < count; ++i) {
            Metrics m{t.i16(), t.i16(), t.i16(), t.i16(), t.i16()};
            t.u16();  // attributes
            all.push_back(m);
        }
    }
    return all;
}

// Each glyph's rows as GLYPH_WIDTH-bit values, leftmost pixel in the top bit,
// placed in the 8x16 cell by the glyph's bearings and the font's ascent.
std::vector<std::vector<std::uint8_t>> read_bitmaps(const std::vector<std::uint8_t>& file,
                                                    std::uint32_t offset, const std::vector<Metrics>& metrics,
                                                    int font_ascent) {
    TableReader t(file, offset);
    const std::uint32_t count = t.u32();
    if (count != metrics.size()) throw Refusal("bitmaps and metrics count different glyphs");
    std::vector<std::uint32_t> starts(count);
    for (auto& s : starts) s = t.u32();
    std::uint32_t sizes[4];
    for (auto& s : sizes) s = t.u32();
    const std::size_t data = t.position();
    const std::uint32_t pad = 1u << (t.format & PCF_GLYPH_PAD_MASK);
    const std::uint32_t unit = 1u << ((t.format >> PCF_SCAN_UNIT_SHIFT) & 3u);
    const bool msb_byte = (t.format & PCF_BYTE_MASK) != 0;
    const bool msb_bit = (t.format & PCF_BIT_MASK) != 0;
    if (data + sizes[t.format & PCF_GLYPH_PAD_MASK] > file.size()) throw Refusal("the bitmaps are cut short");

    std::vector<std::vector<std::uint8_t>> glyphs;
    for (std::uint32_t g = 0; g < count; ++g) {
        const Metrics& m = metrics[g];
        const int width = m.right - m.left;
        const int height = m.ascent + m.descent;
        const std::uint32_t row_bytes = ((std::uint32_t(width) + 7) / 8 + pad - 1) & ~(pad - 1);
        std::vector<std::uint8_t> rows(GLYPH_HEIGHT, 0);
        for (int r = 0; r < height; ++r) {
            const std::size_t row_start = data + starts[g] + r * std::size_t(row_bytes);
            for (int c = 0; c < width; ++c) {
                std::size_t byte = std::size_t(c) / 8;
                // Bytes stored least significant first come reversed within each scan unit.
                if (!msb_byte && unit > 1) byte = byte / unit * unit + (unit - 1 - byte % unit);
                if (row_start + byte >= file.size()) throw Refusal("a glyph lies beyond the file");
                const int bit = msb_bit ? 7 - c % 8 : c % 8;
                if (!(file[row_start + byte] >> bit & 1)) continue;
                const int x = m.left + c;
                const int y = font_ascent - m.ascent + r;
                if (x < 0 || x >= GLYPH_WIDTH || y < 0 || y >= GLYPH_HEIGHT) continue;
                rows[y] |= std::uint8_t(0x80u >> x);
            }
        }
        glyphs.push_back(rows);
    }
    return glyphs;
}

// The glyph number of each byte value 0-255 that the font encodes.
std::map<int, std::uint16_t> read_encodings(const std::vector<std::uint8_t>& file, std::uint32_t offset) {
    TableReader t(file, offset);
    const int min2 = t.i16(), max2 = t.i16(), min1 = t.i16(), max1 = t.i16();
    t.i16();  // default character
    std::map<int, std::uint16_t> out;
    for (int b1 = min1; b1 <= max1; ++b1) {
        for (int b2 = min2; b2 <= max2; ++b2) {
            const std::uint16_t glyph = t.u16();
            const int code = b1 << 8 | b2;
            if (glyph != NO_GLYPH && code < 256) out[code] = glyph;
        }
    }
    return out;
}

std::pair<int, int> read_ascent_descent(const std::vector<std::uint8_t>& file, std::uint32_t offset) {
    TableReader t(file, offset);
    t.skip(8);  // seven flags and a pad byte
    const int ascent = static_cast<std::int32_t>(t.u32());
    const int descent = static_cast<std::int32_t>(t.u32());
    return {ascent, descent};
}

std::string converted(const std::vector<std::uint8_t>& file, const std::string& source_name) {
    const auto offsets = table_offsets(file);
    const std::uint32_t accel = offsets.count(PCF_BDF_ACCELERATORS)
                                    ? offsets.at(PCF_BDF_ACCELERATORS)
                                    : offset_of(offsets, PCF_ACCELERATORS, "accelerators");
    const auto [ascent, descent] = read_ascent_descent(file, accel);
    if (ascent + descent != GLYPH_HEIGHT) throw Refusal("the font is not 16 pixels high");
    const auto metrics = read_metrics(file, offset_of(offsets, PCF_METRICS, "metrics"));
    for (const Metrics& m : metrics) {
        if (m.width != GLYPH_WIDTH) throw Refusal("the font is not 8 pixels wide");
    }
    const auto bitmaps = read_bitmaps(file, offset_of(offsets, PCF_BITMAPS, "bitmaps"), metrics, ascent);
    const auto glyph_of = read_encodings(file, offset_of(offsets, PCF_BDF_ENCODINGS, "encodings"));

    std::ostringstream out;
    const std::string file_name = source_name.substr(source_name.find_last_of('/') + 1);
    out << "// Generated by " << PROGRAM << " from " << file_name << "; do not edit.\n"
        << "#include \"vga/font.h\"\n\nnamespace scrivo::vga {\n\n"
        << "const std::array<Glyph, 256> font_glyphs = {{\n";
    auto rows_of = [&](int code) -> std::optional<std::vector<std::uint8_t>> {
        const auto it = glyph_of.find(code);
        if (it == glyph_of.end() || it->second >= bitmaps.size()) return std::nullopt;
        return bitmaps[it->second];
    };
    for (int code = 0; code < 256; ++code) {
        auto rows = code == NUL ? std::vector<std::uint8_t>(GLYPH_HEIGHT, 0) : rows_of(code);
        if (!rows && code == BULLET && rows_of(INVERSE_BULLET)) {
            rows = rows_of(INVERSE_BULLET);
            for (auto& r : *rows) r = static_cast<std::uint8_t>(~r);
        }
        if (!rows && code == DOUBLE_NOTE)
            rows.emplace(std::begin(double_note_rows), std::end(double_note_rows));
        if (!rows) throw Refusal("the font has no glyph for " + scrivo::hex(code, 2));
        out << "    {{";
        for (int r = 0; r < GLYPH_HEIGHT; ++r) {
            out << scrivo::hex((*rows)[r], 2) << (r + 1 < GLYPH_HEIGHT ? ", " : "");
        }
        out << "}},  // " << scrivo::hex(code, 2) << "\n";
    }
    out << "}};\n\n}  // namespace scrivo::vga\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << PROGRAM << " PCF OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << PROGRAM << ": " << argv[1] << ": cannot be read\n";
        return 1;
    }
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    std::string cpp;
    try {
        cpp = converted(file, argv[1]);
    } catch (const Refusal& why) {
        std::cerr << PROGRAM << ": " << argv[1] << ": " << why.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << cpp;
    if (!out.flush()) {
        std::cerr << PROGRAM << ": " << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
