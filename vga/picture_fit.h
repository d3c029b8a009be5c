#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

#include "screen/display.h"
#include "vga/renderer.h"

namespace scrivo::vga {

// Where the picture stands in the space a host gives it (a window's drawable
// pixels, a page's device pixels): the largest rectangle of the picture's
// proportions that fits, centred, never cropped. A whole multiple of the
// picture is shown whenever it is at least 90% as wide as that largest one;
// otherwise the largest size is drawn sharp: the picture scaled up by
// `scale` (the whole multiple above that size) with hard pixel edges, then
// filtered down once to the rectangle.
struct PictureFit {
    int x = 0;
    int y = 0;
    int width = PICTURE_WIDTH;
    int height = PICTURE_HEIGHT;
    int scale = 1;      // the whole multiple shown, or the one to filter down from
    bool whole = true;  // width == scale * PICTURE_WIDTH: no filtering
    friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

constexpr PictureFit fit_picture(int space_width, int space_height) {
    space_width = std::max(space_width, 1);
    space_height = std::max(space_height, 1);
    PictureFit fit;
    // The largest width whose height fits as well.
    int width = std::min(space_width, space_height * PICTURE_WIDTH / PICTURE_HEIGHT);
    width = std::max(width, 1);
    const int multiple = width / PICTURE_WIDTH;
    if (multiple >= 1 && multiple * PICTURE_WIDTH * 10 >= width * 9) {
        fit.scale = multiple;
        fit.whole = true;
        fit.width = multiple * PICTURE_WIDTH;
        fit.height = multiple * PICTURE_HEIGHT;
    } else {
        fit.scale = multiple + 1;
        fit.whole = false;
        fit.width = width;
        fit.height = std::max(1, width * PICTURE_HEIGHT / PICTURE_WIDTH);
    }
    fit.x = (space_width - fit.width) / 2;
    fit.y = (space_height - fit.height) / 2;
    return fit;
}

struct CellPosition {
    int row;
    int column;
    friend bool operator==(CellPosition, CellPosition) = default;
};

// The screen cell under a point of the space (in the same pixels as the
// fit, fractions allowed), or none on the border around the picture.
inline std::optional<CellPosition> cell_at(const PictureFit& fit, double x, double y) {
    const double px = (x - fit.x) * SCREEN_COLUMNS / fit.width;
    const double py = (y - fit.y) * SCREEN_ROWS / fit.height;
    if (px < 0 || py < 0 || px >= SCREEN_COLUMNS || py >= SCREEN_ROWS) return std::nullopt;
    return CellPosition{static_cast<int>(std::floor(py)), static_cast<int>(std::floor(px))};
}

}  // namespace scrivo::vga
