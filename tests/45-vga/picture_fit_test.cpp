// Where the picture stands in the space a window or a page gives it, and
// which cell a point falls on.
#include <gtest/gtest.h>

#include "vga/picture_fit.h"

namespace scrivo::vga {
namespace {

TEST(PictureFit, LargestFitAWholeMultipleWhenNearlyAsLargeElseSharp) {
    struct Case {
        const char* what;
        int space_width, space_height;
        PictureFit expected;
    };
    // Expected values start with left, top, width and height. In 800x1000 the full fit would be
    // 800 wide; 720 is 90% of that, so 1x is taken, with (800 - 720) / 2 = 40 at the left. At 810
    // wide the share is 88.9%, so the picture fills the width and is 450 high.
    const Case cases[] = {
        {"exactly the picture", 720, 400, {0, 0, 720, 400, 1, true}},
        {"a maximised window on a 1366x768 screen: 1x would be 54%", 1366, 741, {16, 0, 1333, 740, 2, false}},
        {"twice the picture with a border", 1500, 820, {30, 10, 1440, 800, 2, true}},
        {"90% of the fit takes the whole multiple", 800, 1000, {40, 300, 720, 400, 1, true}},
        {"below 90% is drawn sharp from the multiple above", 810, 1000, {0, 275, 810, 450, 2, false}},
        {"smaller than the picture is filtered down", 390, 844, {0, 314, 390, 216, 1, false}},
        {"tall space, width limits", 1440, 2000, {0, 600, 1440, 800, 2, true}},
        {"wide space, height limits", 3000, 400, {1140, 0, 720, 400, 1, true}},
        {"nothing to draw on still gives a picture", 0, 0, {0, 0, 1, 1, 1, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_picture(c.space_width, c.space_height), c.expected) << c.what;
    }
}

TEST(PictureFit, PointsMapToCellsAndTheBorderToNone) {
    const PictureFit fit = fit_picture(1500, 820);  // 2x at (30, 10)
    struct Case {
        double x, y;
        std::optional<CellPosition> expected;
    };
    // At 2x a cell is 18 by 32 pixels, and positions are given row first. The left and top edges
    // belong to the picture, the right and bottom ones do not: 1439.5 / 18 is still column 79,
    // while 1440 is already border.
    const Case cases[] = {
        {30, 10, CellPosition{0, 0}},
        {29.9, 10, std::nullopt},
        {30 + 18, 10 + 32, CellPosition{1, 1}},
        {30 + 17.99, 10 + 31.99, CellPosition{0, 0}},
        {30 + 1439.5, 10 + 799.5, CellPosition{24, 79}},
        {30 + 1440, 10 + 400, std::nullopt},
        {30 + 720, 10 + 800, std::nullopt},
        {5, 5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_at(fit, c.x, c.y), c.expected) << c.x << "," << c.y;
}

}  // namespace
}  // namespace scrivo::vga
