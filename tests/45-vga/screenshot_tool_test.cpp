// The screenshot tool draws the same pictures as the golden ones (the
// README's pictures are these files), and refuses a bad key script.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/45-vga/golden_picture.h"
#include "tools/png.h"

namespace scrivo {
namespace {

// Runs the tool through the shell and gives its exit code, taken out of the wait status that
// system() returns. The arguments are pasted in as shell text, so a caller must quote a key script
// itself: its braces and spaces would otherwise be the shell's to interpret.
int run(const std::string& arguments) {
    const int status =
        std::system((std::string(SCRIVO_SCREENSHOT) + " " + arguments + " 2>/dev/null").c_str());
    return WEXITSTATUS(status);
}

TEST(ScreenshotTool, DrawsTheGoldenPictures) {
    struct Case {
        const char* keys;
        const char* options;
        const char* golden;
    };
    const Case cases[] = {
        {"", "", "list_first_page"},
        {"alps{enter}", "", "detail_alps_p2000"},
        {"1", "", "help_page_1"},
        {"", "--mono --cursor-off", "list_first_page_mono"},
    };
    const std::string out = ::testing::TempDir() + "screenshot.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ASSERT_EQ(run(std::string(c.options) + " " + out + " '" + c.keys + "'"), 0);
        std::ifstream in(out, std::ios::binary);
        std::ostringstream file;
        file << in.rdbuf();
        const auto image = png::decode(file.str());
        // A file that does not decode ends the test here, before the lines below dereference the
        // optional.
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, vga::PICTURE_WIDTH);
        vga::Picture picture;
        picture.pixels = image->pixels;
        EXPECT_TRUE(testing::matches_golden_picture(picture, c.golden));
    }
}

TEST(ScreenshotTool, RefusesWhatItCannotDo) {
    const std::string out = ::testing::TempDir() + "refused.png";
    for (const char* arguments : {"", "--colour x.png", "x.png '{f11}'", "x.png '{enter'", "a.png b c"}) {
        // Only exit code 2 counts as a refusal: a shell that cannot find the tool gives 127 and a
        // picture drawn gives 0, so both fail here.
        EXPECT_EQ(run(arguments), 2) << arguments;
    }
}

}  // namespace
}  // namespace scrivo
