// The window's picture as SDL draws it, on SDL's software renderer into a
// surface of the window's size (no window, no display), checked as
// fitted_picture.h says.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/46-window/fitted_picture.h"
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d = draw_on(c.width, c.height, picture);
        ASSERT_EQ(d.fit, vga::fit_picture(c.width, c.height)) << "the fit of the renderer's output size";
        ASSERT_EQ(d.fit.whole, c.whole);
        const testing::FittedPictureCheck check = testing::check_fitted_picture(
            picture, d.fit, d.width, d.height, [&](int x, int y) { return d.at(x, y); });
        EXPECT_TRUE(check.right()) << check;
        if (!d.fit.whole) {
            EXPECT_GT(check.middles, d.fit.width * d.fit.height / 10) << "enough pixels to check";
            EXPECT_GT(check.blended, 0) << "a picture drawn at a size between multiples blends its edges";
        }
    }
}

}  // namespace
}  // namespace scrivo
