#pragma once
// The PC text-mode attribute byte: bits 0-2 the foreground colour, bit 3 high
// intensity, bits 4-6 the background colour, bit 7 blink. The screens use
// five meanings of it; every display shows them through decode_attribute.
#include <cstdint>

namespace scrivo {

inline constexpr std::uint8_t ATTR_NORMAL = 0x07;     // light grey on black
inline constexpr std::uint8_t ATTR_UNDERLINE = 0x01;  // blue on black: a monochrome display underlines it
inline constexpr std::uint8_t ATTR_REVERSE = 0x70;    // black on light grey
inline constexpr std::uint8_t ATTR_BOLD = 0x08;       // added to any of them: high intensity
inline constexpr std::uint8_t ATTR_BLINK = 0x80;      // added to any of them: blinking

inline constexpr std::uint8_t ATTR_FOREGROUND_BITS = 0x0F;  // colour and intensity
inline constexpr std::uint8_t ATTR_COLOUR_BITS = 0x77;      // both colours, without intensity and blink

struct AttributeStyle {
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    std::uint8_t foreground = 0;  // 0-15, high intensity included
    std::uint8_t background = 0;  // 0-7
    friend bool operator==(AttributeStyle, AttributeStyle) = default;
};

// As a monochrome display shows the byte: underlined for blue on black
// whatever the intensity, reverse for a light grey background whatever the
// foreground.
constexpr AttributeStyle decode_attribute(std::uint8_t attribute) {
    return {
        .bold = (attribute & ATTR_BOLD) != 0,
        .underline = (attribute & ATTR_COLOUR_BITS) == ATTR_UNDERLINE,
        .reverse = (attribute & ATTR_REVERSE) == ATTR_REVERSE,
        .blink = (attribute & ATTR_BLINK) != 0,
        .foreground = static_cast<std::uint8_t>(attribute & ATTR_FOREGROUND_BITS),
        .background = static_cast<std::uint8_t>((attribute >> 4) & 0x07),
    };
}

}  // namespace scrivo
