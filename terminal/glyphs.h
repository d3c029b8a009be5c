#pragma once
// How a code page 437 byte is shown on a terminal, and which byte a typed
// Unicode character stands for.
#include <cstdint>
#include <optional>

namespace scrivo::term {

// A terminal whose locale is not UTF-8 gets box and line characters from the
// DEC special graphics set (selected with ESC ( 0) and everything else as an
// ASCII stand-in.
struct NarrowGlyph {
    char byte;          // the byte to send
    bool dec_graphics;  // true: send it while the DEC special graphics set is selected
};
NarrowGlyph narrow_glyph(std::uint8_t cp437);

// The code page 437 byte whose picture is the code point, if any. Besides the
// table's own pictures it accepts the alternates that fonts and kernels use
// for the same glyph (U+25B6/U+25C0 for the arrowheads 0x10/0x11, beta for 0xE1).
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace scrivo::term
