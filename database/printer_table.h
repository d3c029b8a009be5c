#pragma once
#include <cstdint>
#include <span>

namespace scrivo {

// An unsigned 16-bit offset from the first byte of the table image.
using TableOffset = std::uint16_t;

// Layout of the image: the index of entry offsets (closed by 0xFFFF), the
// entry count word, the entries (name, NUL, record offset), the 41-byte
// records and the string pool. All words are little-endian and unaligned.
inline constexpr std::size_t RECORD_SIZE = 41;
inline constexpr std::size_t RECORD_TYPE = 0;
inline constexpr std::size_t RECORD_DEFINITION = 2;
inline constexpr std::size_t RECORD_STYLES = 4;    // fonts 1-8, font 1 first
inline constexpr std::size_t RECORD_PITCHES = 20;  // fonts 1-8, font 1 first
inline constexpr std::size_t RECORD_FEATURES = 36;
inline constexpr std::size_t RECORD_NOTES = 38;
inline constexpr std::size_t RECORD_DISK = 40;
inline constexpr int FONT_COUNT = 8;
inline constexpr int FEATURE_COUNT = 13;

// The printer table, read in place: the accessors neither copy nor check.
// Every caller keeps an entry index within 0 to count - 1, and record offsets
// come only from entry_record.
class PrinterTable {
public:
    constexpr explicit PrinterTable(std::span<const std::uint8_t> image) : image_(image) {}

    std::uint16_t entry_count() const { return word_at(count_word_offset()); }
    // The count word follows the index and its 0xFFFF closing word; a test
    // table holds fewer than 203 entries, so its count word stands earlier.
    std::size_t count_word_offset() const { return word_at(0) - 2; }
    const std::uint8_t* entry_name(unsigned i) const { return text_at(word_at(2 * i)); }
    TableOffset entry_record(unsigned i) const;
    const std::uint8_t* text_at(TableOffset offset) const { return image_.data() + offset; }

    const std::uint8_t* record_type(TableOffset r) const { return text_at(word_at(r + RECORD_TYPE)); }
    const std::uint8_t* record_definition(TableOffset r) const {
        return text_at(word_at(r + RECORD_DEFINITION));
    }
    // font is 1-8.
    const std::uint8_t* record_style(TableOffset r, int font) const {
        return text_at(word_at(r + RECORD_STYLES + 2 * (font - 1)));
    }
    const std::uint8_t* record_pitch(TableOffset r, int font) const {
        return text_at(word_at(r + RECORD_PITCHES + 2 * (font - 1)));
    }
    std::uint16_t record_features(TableOffset r) const { return word_at(r + RECORD_FEATURES); }
    const std::uint8_t* record_notes(TableOffset r) const { return text_at(word_at(r + RECORD_NOTES)); }
    std::uint8_t record_disk(TableOffset r) const { return image_[r + RECORD_DISK]; }

    std::span<const std::uint8_t> image() const { return image_; }

private:
    std::uint16_t word_at(std::size_t offset) const {
        return static_cast<std::uint16_t>(image_[offset] | (image_[offset + 1] << 8));
    }

    std::span<const std::uint8_t> image_;
};

// The table built into the program.
const PrinterTable& builtin_printer_table();

}  // namespace scrivo
