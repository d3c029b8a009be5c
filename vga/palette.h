#pragma once
#include <array>
#include <cstdint>

namespace scrivo::vga {

// One pixel as the picture holds it: red, green, blue and alpha bytes in this
// order in memory (what SDL calls RGBA32 and a canvas's ImageData holds).
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0xFF;
    friend bool operator==(Rgba, Rgba) = default;
};

// The sixteen colours of the VGA text mode, by attribute nibble.
inline constexpr std::array<Rgba, 16> vga_palette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown (the adapter halves its green)
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // A light green
    {0x55, 0xFF, 0xFF},  // B light cyan
    {0xFF, 0x55, 0x55},  // C light red
    {0xFF, 0x55, 0xFF},  // D light magenta
    {0xFF, 0xFF, 0x55},  // E yellow
    {0xFF, 0xFF, 0xFF},  // F white
}};

// The three levels of a monochrome display's phosphor.
inline constexpr Rgba mono_dark{0x00, 0x00, 0x00};
inline constexpr Rgba mono_normal{0xAA, 0xAA, 0xAA};
inline constexpr Rgba mono_bright{0xFF, 0xFF, 0xFF};

}  // namespace scrivo::vga
