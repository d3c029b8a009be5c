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

// The list screen after the banner and these keys, as the window shows it.
vga::Picture list_picture(std::initializer_list<KeyPress> keys = {}) {
    testing::Harness h;
    // The keys are handed over before run(), since nothing presses any once the program is
    // running.
    h.keys.press(keys);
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
    // Rows follow each other without padding, so in a drawing 1500 wide the pixel (3, 2) is at
    // index 3003. The cast comes first so that the product is computed as std::size_t.
    vga::Rgba at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Each picture drawn in turn, with the part of it that changed.
struct Frame {
    const vga::Picture* picture;
    // A frame that names only its picture counts as changed everywhere, as the first frame on a
    // new presenter should.
    vga::PictureArea changed = vga::WHOLE_PICTURE;
};

// One presenter draws all the frames, so a later frame lies over what the earlier ones left. The
// fit returned is that of the last frame.
Drawn draw_on(int width, int height, std::initializer_list<Frame> frames) {
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    using Renderer = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;
    // Declared before the renderer and therefore freed after it: the software renderer draws into
    // this surface and must not outlive it.
    const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    const Renderer renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    Drawn d{width, height, std::vector<vga::Rgba>(std::size_t(width) * height), {}};
    // A surface that could not be made ends here too, since SDL gives no renderer for a null one.
    // The caller then gets zeroed pixels and an empty fit along with the failure.
    if (!renderer) {
        ADD_FAILURE() << SDL_GetError();
        return d;
    }
    // Whatever was there before: the presenter must cover the whole output.
    SDL_SetRenderDrawColor(renderer.get(), 200, 100, 50, 255);
    // A colour that is not black, so that a border the presenter leaves undrawn fails the check
    // for black.
    SDL_RenderClear(renderer.get());
    {
        window::PicturePresenter presenter(renderer.get());
        EXPECT_TRUE(presenter.ready()) << SDL_GetError();
        for (const Frame& f : frames) d.fit = presenter.draw(*f.picture, f.changed);
        // The pitch is a row's length in bytes. RGBA32 names the order of the bytes in memory on
        // every platform, so the pixels land as r, g, b, a in each Rgba.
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
        const Drawn d = draw_on(c.width, c.height, {{&picture}});
        ASSERT_EQ(d.fit, vga::fit_picture(c.width, c.height)) << "the fit of the renderer's output size";
        // The check below takes a different path for a whole multiple than for a filtered picture,
        // so the size must first prove to be of the kind the case is meant for.
        ASSERT_EQ(d.fit.whole, c.whole);
        const testing::FittedPictureCheck check = testing::check_fitted_picture(
            picture, d.fit, d.width, d.height, [&](int x, int y) { return d.at(x, y); });
        EXPECT_TRUE(check.right()) << check;
        if (!d.fit.whole) {
            // Guards against a check that passes for want of pixels. Filtered from twice, the
            // margin is 0.26 on either side, leaving 0.48 of each direction and so about 23 in 100
            // pixels; a tenth is comfortably below that.
            EXPECT_GT(check.middles, d.fit.width * d.fit.height / 10) << "enough pixels to check";
            EXPECT_GT(check.blended, 0) << "a picture drawn at a size between multiples blends its edges";
        }
    }
}

TEST(PicturePresenter, OnlyTheChangedAreaIsCopiedAndItLandsInPlace) {
    // Down moves the highlight: rows 2 and 3 change.
    const vga::Picture list = list_picture(), after_down = list_picture({pc::down});
    // The full width from y 32 to 63, in pixels of the picture and not of the window: the
    // presenter must itself carry this area over to the fit.
    constexpr vga::PictureArea rows_2_and_3{0, 2 * vga::CELL_HEIGHT, vga::PICTURE_WIDTH,
                                            2 * vga::CELL_HEIGHT};
    struct Case {
        const char* what;
        int width, height;
    };
    for (const Case& c : {Case{"whole", 1500, 900}, Case{"filtered", 1366, 768}}) {
        SCOPED_TRACE(c.what);
        // Only two rows of the second picture are declared as changed, yet the whole output must
        // equal it. The other rows have to survive from the first frame, and the copied ones must
        // land where they belong.
        const Drawn d = draw_on(c.width, c.height, {{&list}, {&after_down, rows_2_and_3}});
        EXPECT_TRUE(testing::check_fitted_picture(after_down, d.fit, d.width, d.height, [&](int x, int y) {
                        return d.at(x, y);
                    }).right());
        // The second picture does differ, but its changed area is empty, so the output must still
        // show the first one. The area decides what is copied, not a comparison of pixels.
        const Drawn unchanged = draw_on(c.width, c.height, {{&list}, {&after_down, vga::PictureArea{}}});
        EXPECT_TRUE(testing::check_fitted_picture(list, d.fit, d.width, d.height,
                                                  [&](int x, int y) { return unchanged.at(x, y); })
                        .right())
            << "nothing changed, nothing copied";
    }
}

}  // namespace
}  // namespace scrivo
