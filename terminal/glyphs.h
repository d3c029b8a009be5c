#pragma once
// How a code page 437 byte is shown on a terminal without UTF-8.
#include <cstdint>

namespace scrivo::term {

// A terminal whose locale is not UTF-8 gets box and line characters from the
// DEC special graphics set (selected with ESC ( 0) and everything else as an
// ASCII stand-in.
struct NarrowGlyph {
    char byte;          // the byte to send
    bool dec_graphics;  // true: send it while the DEC special graphics set is selected
};
NarrowGlyph narrow_glyph(std::uint8_t cp437);

// The ASCII stand-in of a code page 437 byte: itself for 0x20-0x7E, a
// look-alike for the rest ('+', '-' and '|' for the lines).
char ascii_glyph(std::uint8_t cp437);

}  // namespace scrivo::term
