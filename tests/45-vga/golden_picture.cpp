/*
 * Loads a stored PNG, checks its size and compares it pixel by pixel with a rendered picture.
 * Every failure goes through one lambda that writes the observed picture before it builds the
 * message. A match removes the observed picture that an earlier failing run may have left.
 */
#include "tests/45-vga/golden_picture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/png.h"

namespace scrivo::testing {

namespace {

const std::string golden_dir = std::string(SCRIVO_GOLDEN_DIR) + "/vga/";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives the same empty string as an empty file, and the caller
    // reports both as missing.
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

::testing::AssertionResult matches_golden_picture(const vga::Picture& picture, const std::string& name) {
    const std::string expected_path = golden_dir + name + ".png";
    const std::string observed_path = golden_dir + name + ".observed.png";
    auto fail = [&](const std::string& what) {
        std::ofstream(observed_path, std::ios::binary) << png::encode(png::image_of(picture));
        return ::testing::AssertionFailure()
               << name << ": " << what << "; observed picture written to " << observed_path;
    };
    const std::string file = read_file(expected_path);
    if (file.empty()) return fail("no expected picture " + expected_path);
    std::string why;
    const auto expected = png::decode(file, &why);
    if (!expected) return fail("the expected picture cannot be read: " + why);
    // The size has to be checked before the loop, which uses the picture's index on the expected
    // pixels as well.
    if (expected->width != vga::PICTURE_WIDTH || expected->height != vga::PICTURE_HEIGHT) {
        return fail("the expected picture is " + std::to_string(expected->width) + "x" +
                    std::to_string(expected->height) + ", not 720x400");
    }
    int differing = 0;
    int first = -1;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (picture.pixels[i] == expected->pixels[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differing;
    }
    if (differing == 0) {
        std::remove(observed_path.c_str());
        return ::testing::AssertionSuccess();
    }
    // Pixels are stored row by row, so with 720 columns index 7210 is x 10, y 10.
    const int x = first % vga::PICTURE_WIDTH, y = first / vga::PICTURE_WIDTH;
    return fail(std::to_string(differing) + " pixels differ, the first at (" + std::to_string(x) + ", " +
                std::to_string(y) + ") in the cell of row " + std::to_string(y / vga::CELL_HEIGHT) +
                ", column " + std::to_string(x / vga::CELL_WIDTH));
}

}  // namespace scrivo::testing
