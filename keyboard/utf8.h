#pragma once
// Reading UTF-8 a byte at a time, strictly: no overlong forms, no surrogates,
// nothing above U+10FFFF. Every back end reads typed text through it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivo {

class Utf8Decoder {
public:
    enum class Step : std::uint8_t {
        character,  // a character ended here: code_point() holds it
        need_more,  // inside a character
        invalid,    // the byte starts no character; it is dropped
        broken,     // the byte cannot continue the pending character: that is dropped, the byte is not
                    // taken (push it again: it may start the next one)
    };

    constexpr Step push(std::uint8_t byte) {
        if (left_ > 0) return continue_with(byte);
        if (byte < 0x80) {
            code_point_ = byte;
            return Step::character;
        }
        // The bounds of the second byte rule out overlong forms, surrogates
        // and code points above U+10FFFF.
        minimum_second_ = 0x80;
        maximum_second_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            left_ = 1;
            code_point_ = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            left_ = 2;
            code_point_ = byte & 0x0F;
            if (byte == 0xE0) minimum_second_ = 0xA0;
            if (byte == 0xED) maximum_second_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            left_ = 3;
            code_point_ = byte & 0x07;
            if (byte == 0xF0) minimum_second_ = 0x90;
            if (byte == 0xF4) maximum_second_ = 0x8F;
        } else {
            return Step::invalid;
        }
        return Step::need_more;
    }

    constexpr char32_t code_point() const { return code_point_; }
    constexpr bool pending() const { return left_ > 0; }
    // Drops a character begun and not finished.
    constexpr void reset() { left_ = 0; }

private:
    constexpr Step continue_with(std::uint8_t byte) {
        if (byte < minimum_second_ || byte > maximum_second_) {
            left_ = 0;
            return Step::broken;
        }
        minimum_second_ = 0x80;
        maximum_second_ = 0xBF;
        code_point_ = code_point_ << 6 | (byte & 0x3F);
        return --left_ > 0 ? Step::need_more : Step::character;
    }

    char32_t code_point_ = 0;
    int left_ = 0;
    std::uint8_t minimum_second_ = 0x80;
    std::uint8_t maximum_second_ = 0xBF;
};

// Calls `f` with each character of `text`, in order; malformed bytes are
// dropped, and so is a character cut off at the end.
template <class F>
constexpr void for_each_character(std::string_view text, F f) {
    Utf8Decoder utf8;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoder::Step step = utf8.push(static_cast<std::uint8_t>(text[i]));
        if (step != Utf8Decoder::Step::broken) ++i;
        if (step == Utf8Decoder::Step::character) f(utf8.code_point());
    }
}

// The one character `text` holds, if it holds exactly one and nothing else.
constexpr std::optional<char32_t> only_character(std::string_view text) {
    std::optional<char32_t> found;
    int count = 0;
    bool clean = true;
    Utf8Decoder utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Utf8Decoder::Step step = utf8.push(static_cast<std::uint8_t>(text[i]));
        if (step == Utf8Decoder::Step::invalid || step == Utf8Decoder::Step::broken) clean = false;
        if (step == Utf8Decoder::Step::character) {
            found = utf8.code_point();
            ++count;
        }
    }
    if (!clean || utf8.pending() || count != 1) return std::nullopt;
    return found;
}

}  // namespace scrivo
