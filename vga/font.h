#pragma once
#include <array>
#include <cstdint>

namespace scrivo::vga {

inline constexpr int GLYPH_WIDTH = 8;
inline constexpr int GLYPH_HEIGHT = 16;

// One code page 437 character as 16 rows of 8 pixels, the leftmost pixel in
// the top bit of each row.
using Glyph = std::array<std::uint8_t, GLYPH_HEIGHT>;

// All 256 glyphs, indexed by the character byte. Converted at build time from
// an 8x16 bitmap font in code page 437 (see the README for its origin and
// license); the program reads no font file at run time.
extern const std::array<Glyph, 256> font_glyphs;

}  // namespace scrivo::vga
