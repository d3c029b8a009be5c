#pragma once
// A floor for the bytes any encoder must send to turn one screen into the
// next on an xterm-like terminal: the changed cells' glyphs (UTF-8), the
// cheapest cursor addressing to reach them (absolute, relative, CR, LF,
// autowrap, or rewriting the cells in between), the cheapest SGR change
// between text styles, erasing to the end of a row, a whole-screen erase,
// repeating a glyph (REP), and shifting rows with a scroll region or
// insert/delete line. Frame markers (synchronized output) are not counted.
#include <cstddef>

#include "bench/scenario.h"

namespace scrivo::bench {

// before is nullptr for the first frame, when the terminal's screen is unknown.
std::size_t lower_bound_bytes(const Screen* before, const Screen& after);

}  // namespace scrivo::bench
