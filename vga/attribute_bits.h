#pragma once
#include <cstdint>

// The bits of a PC text-mode attribute byte as the display adapter reads them.
// Local to vga/ until the project has one shared header for them.
namespace scrivo::vga {

inline constexpr std::uint8_t ATTR_FOREGROUND = 0x0F;  // bits 0-3: foreground colour, intensity included
inline constexpr std::uint8_t ATTR_COLOUR = 0x07;      // bits 0-2: the colour without intensity
inline constexpr std::uint8_t ATTR_INTENSITY = 0x08;   // bit 3: high intensity
inline constexpr std::uint8_t ATTR_BACKGROUND = 0x70;  // bits 4-6: background colour
inline constexpr std::uint8_t ATTR_BLINK = 0x80;       // bit 7: the foreground blinks

constexpr int foreground_of(std::uint8_t attribute) { return attribute & ATTR_FOREGROUND; }
constexpr int background_of(std::uint8_t attribute) { return (attribute & ATTR_BACKGROUND) >> 4; }
constexpr bool blinks(std::uint8_t attribute) { return (attribute & ATTR_BLINK) != 0; }

}  // namespace scrivo::vga
