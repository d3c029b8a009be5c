// The program's icon at the sizes the desktop and the web page ask for: a
// square of that size whose cells fill it from edge to edge in one direction,
// centred, transparent around them, and at larger sizes the same picture
// grown by whole multiples, as sharp as the window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tools/icon.h"

namespace scrivo {
namespace {

// Where the opaque pixels are.
struct Box {
    int left, top, width, height;
};

Box opaque_box(const png::Image& icon) {
    int left = icon.width, top = icon.height, right = -1, bottom = -1;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            if (icon.pixels[std::size_t(y) * icon.width + x].a == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

vga::Rgba at(const png::Image& icon, int x, int y) { return icon.pixels[std::size_t(y) * icon.width + x]; }

constexpr int SIZES[] = {16, 32, 48, 64, 128, 192, 256, 512};

TEST(Icon, EachSizeIsFilledEdgeToEdgeCentredAndOpaqueWithin) {
    for (int size : SIZES) {
        SCOPED_TRACE(size);
        const png::Image icon = icon::draw(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.pixels.size(), std::size_t(size) * size);
        const Box box = opaque_box(icon);
        EXPECT_TRUE(box.width == size || box.height == size)
            << "a " << box.width << "x" << box.height << " picture";
        EXPECT_LE(std::abs(2 * box.left + box.width - size), 1) << "centred across";
        EXPECT_LE(std::abs(2 * box.top + box.height - size), 1) << "centred down";
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                ASSERT_EQ(at(icon, x, y).a, 0xFF) << "a hole at (" << x << ", " << y << ")";
    }
}

TEST(Icon, LargerSizesAreThe64PixelPictureInWholeMultiples) {
    const png::Image base = icon::draw(64);
    const Box b = opaque_box(base);
    for (int size : {128, 192, 256, 512}) {
        SCOPED_TRACE(size);
        const png::Image icon = icon::draw(size);
        const Box box = opaque_box(icon);
        const int scale = box.height / b.height;
        ASSERT_EQ(box.width, b.width * scale);
        ASSERT_EQ(box.height, b.height * scale);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                ASSERT_EQ(at(icon, box.left + x, box.top + y),
                          at(base, b.left + x / scale, b.top + y / scale))
                    << "at (" << x << ", " << y << ")";
    }
}

TEST(Icon, NoSizeBelowOneCell) {
    EXPECT_THROW(icon::draw(icon::SMALLEST_SIZE - 1), std::invalid_argument);
    EXPECT_NO_THROW(icon::draw(icon::SMALLEST_SIZE));
}

}  // namespace
}  // namespace scrivo
