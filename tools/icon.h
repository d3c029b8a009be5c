#pragma once
#include "tools/png.h"

namespace scrivo::icon {

// The smallest icon drawn: one cell of 9x16 pixels.
inline constexpr int SMALLEST_SIZE = 16;

// The program's icon, size x size pixels (at least SMALLEST_SIZE): a few
// cells of its own screen (a framed list with the selected entry in
// reverse) drawn by the renderer in its font and palette. Each size gets
// the largest of a few layouts that fits, scaled by the largest whole
// multiple that fits, centred; what the cells leave is transparent.
png::Image draw(int size);

}  // namespace scrivo::icon
