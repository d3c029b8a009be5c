/*
 * Turns pixel pictures into PNG bytes and back, with zlib doing the compression and the checksums.
 * Encoding first tries to gather the picture's colours into a palette, then lays out rows that
 * each start with a filter byte, and wraps the compressed rows in chunks. Decoding walks the
 * chunks in file order, collects header, palette and pixel data, and only after the end chunk
 * inflates the data, undoes the row filters and maps the samples to colours. Helpers on the
 * reading side report bad input by throwing Damaged, which decode turns into an empty result.
 */
#include "tools/png.h"

#include <zlib.h>

#include <array>
#include <map>
#include <stdexcept>

namespace scrivo::png {

using vga::Rgba;

namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// IHDR colour types.
constexpr int COLOUR_GREY = 0;
constexpr int COLOUR_RGB = 2;
constexpr int COLOUR_INDEXED = 3;
constexpr int COLOUR_RGBA = 6;

// Row filter types.
constexpr int FILTER_NONE = 0;
constexpr int FILTER_SUB = 1;
constexpr int FILTER_UP = 2;
constexpr int FILTER_AVERAGE = 3;
constexpr int FILTER_PAETH = 4;

// Appends the most significant byte first, as PNG stores its integers: 258 becomes 00 00 01 02.
void put_u32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

// The type must have four characters, as exactly four are copied. The length counts the data
// alone, while the checksum covers type and data, so the two are joined before it is taken.
void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

std::string deflated(const std::string& raw) {
    // compressBound gives the worst-case size, so the buffer is large enough even for data that do
    // not shrink. compress2 then overwrites size with the length really used, and the string is
    // cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the picture");
    }
    out.resize(size);
    return out;
}

// Marks faults in the file being read, apart from other runtime errors, so that decode can catch
// these and let the rest through.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads four bytes, most significant first. The bounds check here is also what stops the chunk
// loop when a file ends without IEND.
std::uint32_t get_u32(const std::string& s, std::size_t at) {
    if (at + 4 > s.size()) throw Damaged("the file is cut short");
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<std::uint8_t>(s[at + k]);
    return v;
}

std::string inflated(const std::string& data, std::size_t expected) {
    std::string out(expected, '\0');
    uLongf size = static_cast<uLongf>(expected);
    const int status =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   static_cast<uLong>(data.size()));
    // A stream that is too long fails in uncompress, and one that is too short leaves size below
    // expected. Passing both tests guarantees the length that unfiltered relies on when it indexes
    // raw without checks.
    if (status != Z_OK || size != expected)
        throw Damaged("the pixel data do not inflate to the picture's size");
    return out;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to a,
// then b, and the order matters because the writer of the file used the same one. With a=50, b=80,
// c=60 the estimate is 70, the distances are 20, 10 and 10, and b wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters in place; returns the rows without their filter bytes.
std::vector<std::uint8_t> unfiltered(const std::string& raw, int height, std::size_t row_bytes,
                                     int pixel_bytes) {
    std::vector<std::uint8_t> rows(row_bytes * height);
    for (int y = 0; y < height; ++y) {
        // Each input row is one byte longer than its output row because of the leading filter
        // byte.
        const std::size_t in = y * (row_bytes + 1);
        const int filter = static_cast<std::uint8_t>(raw[in]);
        std::uint8_t* row = &rows[y * row_bytes];
        const std::uint8_t* above = y > 0 ? &rows[(y - 1) * row_bytes] : nullptr;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            const int x = static_cast<std::uint8_t>(raw[in + 1 + i]);
            // The left neighbour is the same sample of the previous pixel, so it lies pixel_bytes
            // back. It is read from the output, already restored, as is the row above; neighbours
            // outside the picture count as 0.
            const int a = i >= std::size_t(pixel_bytes) ? row[i - pixel_bytes] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= std::size_t(pixel_bytes) ? above[i - pixel_bytes] : 0;
            int v = 0;
            switch (filter) {
            case FILTER_NONE: v = x; break;
            case FILTER_SUB: v = x + a; break;
            case FILTER_UP: v = x + b; break;
            // The sum is taken in int, so it does not wrap at 256 before it is halved.
            case FILTER_AVERAGE: v = x + (a + b) / 2; break;
            case FILTER_PAETH: v = x + paeth(a, b, c); break;
            default: throw Damaged("a row has an unknown filter");
            }
            // Filters work modulo 256, and the cast does the wrapping: 200 + 100 = 300 is stored
            // as 44.
            row[i] = static_cast<std::uint8_t>(v);
        }
    }
    return rows;
}

Image decoded(const std::string& file) {
    if (file.size() < PNG_SIGNATURE.size() ||
        !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), file.begin(),
                    [](std::uint8_t s, char c) { return s == static_cast<std::uint8_t>(c); })) {
        throw Damaged("not a PNG file");
    }
    Image image;
    int colour_type = -1;
    std::vector<Rgba> palette;
    std::string data;
    bool ended = false;
    for (std::size_t at = PNG_SIGNATURE.size(); !ended;) {
        const std::uint32_t length = get_u32(file, at);
        // Twelve bytes surround the data: length, type and checksum, four each. Checking before
        // the substr calls ensures that body holds exactly length bytes.
        if (at + 12 + std::size_t(length) > file.size()) throw Damaged("a chunk runs past the end");
        const std::string type = file.substr(at + 4, 4);
        const std::string body = file.substr(at + 8, length);
        const std::uint32_t crc = get_u32(file, at + 8 + length);
        const std::string typed = file.substr(at + 4, 4 + std::size_t(length));
        if (crc != crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))) {
            throw Damaged("chunk " + type + " has a wrong checksum");
        }
        if (type == "IHDR") {
            if (length != 13) throw Damaged("IHDR is not 13 bytes");
            image.width = static_cast<int>(get_u32(body, 0));
            image.height = static_cast<int>(get_u32(body, 4));
            const int depth = static_cast<std::uint8_t>(body[8]);
            colour_type = static_cast<std::uint8_t>(body[9]);
            const int interlace = static_cast<std::uint8_t>(body[12]);
            if (depth != 8) throw Damaged("only 8 bits a sample are read");
            if (interlace != 0) throw Damaged("interlaced pictures are not read");
            // A size of 2^31 or more turns negative in the cast to int and is refused here too.
            // The upper limit bounds the later allocation: 16384 x 16384 in RGBA needs about 1.07
            // GB of filtered rows.
            if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) {
                throw Damaged("the picture's size is out of range");
            }
        } else if (type == "PLTE") {
            for (std::uint32_t i = 0; i + 2 < length; i += 3) {
                palette.push_back({static_cast<std::uint8_t>(body[i]), static_cast<std::uint8_t>(body[i + 1]),
                                   static_cast<std::uint8_t>(body[i + 2])});
            }
        } else if (type == "IDAT") {
            // The pixel data may be split over several IDAT chunks that form one zlib stream, so
            // they are joined before inflating.
            data += body;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + std::size_t(length);
    }
    const std::map<int, int> bytes_per_pixel = {
        {COLOUR_GREY, 1}, {COLOUR_RGB, 3}, {COLOUR_INDEXED, 1}, {COLOUR_RGBA, 4}};
    const auto known = bytes_per_pixel.find(colour_type);
    // A file without IHDR still has colour type -1 and is refused here, before the width and
    // height are used.
    if (known == bytes_per_pixel.end()) throw Damaged("the colour type is not read");
    const int pixel_bytes = known->second;
    const std::size_t row_bytes = std::size_t(image.width) * pixel_bytes;
    const auto rows =
        unfiltered(inflated(data, (row_bytes + 1) * image.height), image.height, row_bytes, pixel_bytes);
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint8_t* p = &rows[i * pixel_bytes];
        switch (colour_type) {
        case COLOUR_GREY: image.pixels[i] = {p[0], p[0], p[0]}; break;
        case COLOUR_RGB: image.pixels[i] = {p[0], p[1], p[2]}; break;
        case COLOUR_RGBA: image.pixels[i] = {p[0], p[1], p[2], p[3]}; break;
        case COLOUR_INDEXED:
            // Also catches an indexed picture that has no palette at all.
            if (p[0] >= palette.size()) throw Damaged("a pixel names a colour beyond the palette");
            image.pixels[i] = palette[p[0]];
            break;
        }
    }
    return image;
}

}  // namespace

std::string encode(const Image& image) {
    std::map<std::uint32_t, std::uint8_t> index_of;
    std::vector<Rgba> palette;
    auto key = [](Rgba p) { return std::uint32_t(p.r) << 24 | std::uint32_t(p.g) << 16 | p.b << 8 | p.a; };
    bool indexed = true;
    for (const Rgba& p : image.pixels) {
        if (p.a != 0xFF) indexed = false;
        if (!indexed) break;
        if (index_of.count(key(p))) continue;
        // Reached only for a colour not seen before, so exactly 256 colours still fit, with
        // indices 0 to 255, and the 257th switches to RGBA.
        if (palette.size() == 256) {
            indexed = false;
            break;
        }
        index_of[key(p)] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(p);
    }

    std::string raw;
    const int pixel_bytes = indexed ? 1 : 4;
    // One filter byte is added per row: 3 pixels in RGBA take 13 bytes.
    raw.reserve((std::size_t(image.width) * pixel_bytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(static_cast<char>(FILTER_NONE));
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = image.pixels[std::size_t(y) * image.width + x];
            if (indexed) {
                raw.push_back(static_cast<char>(index_of[key(p)]));
            } else {
                raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                        static_cast<char>(p.a)};
            }
        }
    }

    std::string out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8 and the colour type, then compression, filter method and interlace, all 0.
    header += {8, static_cast<char>(indexed ? COLOUR_INDEXED : COLOUR_RGBA), 0, 0, 0};
    put_chunk(out, "IHDR", header);
    // The palette must come before the pixel data. It has no alpha, which is why one pixel that is
    // not opaque rules out indexed colour.
    if (indexed) {
        std::string plte;
        for (const Rgba& p : palette)
            plte += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        put_chunk(out, "PLTE", plte);
    }
    put_chunk(out, "IDAT", deflated(raw));
    put_chunk(out, "IEND", "");
    return out;
}

std::optional<Image> decode(const std::string& file, std::string* why) {
    try {
        return decoded(file);
    } catch (const Damaged& e) {
        // The reason is written only on failure; on success the caller's string stays as it was.
        if (why) *why = e.what();
        return std::nullopt;
    }
}

}  // namespace scrivo::png
