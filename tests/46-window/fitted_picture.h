#pragma once
// Checks a drawing of the picture at its fit in a larger space (the window's
// pixels): black around it; at a whole multiple every pixel a block of the
// picture's; otherwise filtered down from the next multiple, so that a drawn
// pixel whose middle falls in the middle of a picture pixel keeps that
// pixel's colour exactly, and only drawn pixels across an edge blend.
#include <cmath>
#include <set>
#include <tuple>

#include "vga/picture_fit.h"
#include "vga/renderer.h"

namespace scrivo::testing {

struct FittedPictureCheck {
    int border_not_black = 0;
    int blocks_wrong = 0;   // whole multiple: drawn pixels that are not their picture pixel's
    int middles = 0;        // filtered: drawn pixels over a picture pixel's middle
    int middles_wrong = 0;  // of those, the ones not of that pixel's colour
    int blended = 0;        // filtered: drawn pixels of a colour the picture lacks
    bool right() const { return border_not_black == 0 && blocks_wrong == 0 && middles_wrong == 0; }
};

// Whether a drawn pixel's middle, at this coordinate of the picture, falls in
// the middle of a picture pixel, away from its edges by half a pixel of the
// picture enlarged `scale` times: there filtering down from the enlarged
// picture reads that picture pixel alone. (Filtering the picture itself
// would blend its neighbours in everywhere but at its exact middle.)
inline bool over_middle(double picture_coordinate, int scale) {
    const double f = picture_coordinate - std::floor(picture_coordinate);
    const double margin = 0.5 / scale + 0.01;  // a little more, for the filter's rounding
    return f >= margin && f <= 1 - margin;
}

// `seen(x, y)` is the drawn pixel at (x, y) of a width x height space; pixels
// over the cell (ignore_row, ignore_column), where the cursor blinks, are
// left out.
template <class Seen>
FittedPictureCheck check_fitted_picture(const vga::Picture& picture, const vga::PictureFit& fit, int width,
                                        int height, Seen seen, int ignore_row = -1, int ignore_column = -1) {
    std::set<std::tuple<int, int, int>> colours;
    for (const vga::Rgba c : picture.pixels) colours.insert({c.r, c.g, c.b});
    const auto ignored = [&](int px, int py) {
        return py / vga::CELL_HEIGHT == ignore_row && px / vga::CELL_WIDTH == ignore_column;
    };
    FittedPictureCheck check;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const vga::Rgba drawn = seen(x, y);
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            if (!inside) {
                check.border_not_black += !(drawn == vga::Rgba{0, 0, 0});
                continue;
            }
            // Where the drawn pixel's middle falls in the picture.
            const double px = (x - fit.x + 0.5) * vga::PICTURE_WIDTH / fit.width;
            const double py = (y - fit.y + 0.5) * vga::PICTURE_HEIGHT / fit.height;
            if (ignored(int(px), int(py))) continue;
            if (fit.whole) {
                check.blocks_wrong += !(drawn == picture.at(int(px), int(py)));
                continue;
            }
            check.blended += !colours.contains({drawn.r, drawn.g, drawn.b});
            if (!over_middle(px, fit.scale) || !over_middle(py, fit.scale)) continue;
            ++check.middles;
            check.middles_wrong += !(drawn == picture.at(int(px), int(py)));
        }
    }
    return check;
}

inline std::ostream& operator<<(std::ostream& out, const FittedPictureCheck& c) {
    return out << c.border_not_black << " border pixels not black, " << c.blocks_wrong
               << " pixels of a whole multiple wrong, " << c.middles_wrong << " of " << c.middles
               << " filtered pixels over a picture pixel's middle wrong, " << c.blended << " blended";
}

}  // namespace scrivo::testing
