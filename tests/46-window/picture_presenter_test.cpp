// The window's picture as SDL draws it, on SDL's software renderer into a
// surface of the window's size (no window, no display): placed where the
// fit says, black around it; at a whole multiple every pixel a block of the
// picture's; otherwise filtered down from the next multiple, so that only the
// drawn pixels across a picture pixel's edge blend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "tests/support/harness.h"
#include "vga/renderer.h"
#include "window/picture_presenter.h"

namespace scrivo {
namespace {

// The list screen after the banner, as the window shows it.
vga::Picture list_picture() {
    testing::Harness h;
    h.run();
    vga::Picture p;
    vga::render(h.display.cells, {h.display.cursor_row, h.display.cursor_column, true}, vga::Look::colour, {},
                p);
    return p;
}

// What the presenter drew on a software renderer of this size, and the fit it used.
struct Drawn {
    int width, height;
    std::vector<vga::Rgba> pixels;
    vga::PictureFit fit;
    vga::Rgba at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Drawn draw_on(int width, int height, const vga::Picture& picture) {
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    using Renderer = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;
    const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    const Renderer renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    Drawn d{width, height, std::vector<vga::Rgba>(std::size_t(width) * height), {}};
    if (!renderer) {
        ADD_FAILURE() << SDL_GetError();
        return d;
    }
    // Whatever was there before: the presenter must cover the whole output.
    SDL_SetRenderDrawColor(renderer.get(), 200, 100, 50, 255);
    SDL_RenderClear(renderer.get());
    {
        window::PicturePresenter presenter(renderer.get());
        EXPECT_TRUE(presenter.ready()) << SDL_GetError();
        d.fit = presenter.draw(picture);
        EXPECT_EQ(SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, d.pixels.data(),
                                       width * int(sizeof(vga::Rgba))),
                  0)
            << SDL_GetError();
    }
    return d;
}

bool inside(const vga::PictureFit& fit, int x, int y) {
    return x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
}

// Whether a drawn pixel's middle falls in the middle of a picture pixel, away
// from its edges by half a pixel of the picture enlarged `scale` times: there
// filtering down from the enlarged picture reads that picture pixel alone.
// (Filtering the picture itself would blend its neighbours in everywhere but
// at its exact middle.)
bool over_middle(double picture_coordinate, int scale) {
    const double f = picture_coordinate - std::floor(picture_coordinate);
    const double margin = 0.5 / scale + 0.01;  // a little more, for the filter's rounding
    return f >= margin && f <= 1 - margin;
}

TEST(PicturePresenter, ThePictureFillsItsFitOnBlackAsSharpAsTheSizeAllows) {
    struct Case {
        const char* what;
        int width, height;
        bool whole;
    };
    const Case cases[] = {
        {"the picture's own size", 720, 400, true},
        {"twice, with a border at every side", 1500, 900, true},
        {"a small screen's full width, filtered down from twice", 1366, 768, false},
        {"between one and twice, from twice", 1000, 600, false},
        {"wider than the picture's shape, from three times", 2000, 1000, false},
    };
    const vga::Picture picture = list_picture();
    std::set<std::tuple<int, int, int>> picture_colours;
    for (const vga::Rgba c : picture.pixels) picture_colours.insert({c.r, c.g, c.b});
    const vga::Rgba black{0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d = draw_on(c.width, c.height, picture);
        const vga::PictureFit& fit = d.fit;
        ASSERT_EQ(fit, vga::fit_picture(c.width, c.height)) << "the fit of the renderer's output size";
        ASSERT_EQ(fit.whole, c.whole);
        int border_wrong = 0, block_wrong = 0, middle_wrong = 0, middles = 0, blended = 0;
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                const vga::Rgba seen = d.at(x, y);
                if (!inside(fit, x, y)) {
                    border_wrong += !(seen == black);
                } else if (fit.whole) {
                    block_wrong += !(seen == picture.at((x - fit.x) / fit.scale, (y - fit.y) / fit.scale));
                } else {
                    blended += !picture_colours.contains({seen.r, seen.g, seen.b});
                    // Where the drawn pixel's middle falls in the picture.
                    const double px = (x - fit.x + 0.5) * vga::PICTURE_WIDTH / fit.width;
                    const double py = (y - fit.y + 0.5) * vga::PICTURE_HEIGHT / fit.height;
                    if (!over_middle(px, fit.scale) || !over_middle(py, fit.scale)) continue;
                    ++middles;
                    middle_wrong += !(seen == picture.at(int(px), int(py)));
                }
            }
        }
        EXPECT_EQ(border_wrong, 0) << "pixels of the border that are not black";
        EXPECT_EQ(block_wrong, 0) << "pixels of a whole multiple that are not their picture pixel's";
        EXPECT_EQ(middle_wrong, 0) << "filtered pixels over a picture pixel's middle, out of " << middles
                                   << ", that are not that pixel's colour";
        if (!fit.whole) {
            EXPECT_GT(blended, 0) << "a picture drawn at a size between multiples blends its edges";
        }
    }
}

}  // namespace
}  // namespace scrivo
