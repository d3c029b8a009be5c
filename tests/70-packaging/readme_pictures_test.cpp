// The README shows the program's screens as pictures. Each must be one of the
// golden pictures that the screenshot tool's test draws afresh from the
// program, so the README cannot drift from what the program draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The golden pictures that tests/45-vga/screenshot_tool_test.cpp redraws
// through the screenshot tool on every run.
const std::set<std::string> REDRAWN_BY_THE_SCREENSHOT_TOOL = {"list_first_page", "detail_alps_p2000",
                                                              "help_page_1", "list_first_page_mono"};

// The names of the golden pictures shown as "![...](tests/golden/vga/NAME.png)".
std::vector<std::string> pictures_in(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    const std::string prefix = "](tests/golden/vga/";
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        const std::size_t at = line.find(prefix);
        if (!line.starts_with("![") || at == std::string::npos || !line.ends_with(".png)")) continue;
        const std::size_t from = at + prefix.size();
        names.push_back(line.substr(from, line.size() - from - 5));
    }
    return names;
}

TEST(Readme, PicturesAreGoldenPicturesTheScreenshotToolRedraws) {
    const std::vector<std::string> pictures = pictures_in(SCRIVO_SOURCE_DIR "/README.md");
    ASSERT_FALSE(pictures.empty());
    bool list_screen = false, printer_screen = false;
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        list_screen = list_screen || name.starts_with("list_");
        printer_screen = printer_screen || name.starts_with("detail_");
        EXPECT_TRUE(std::filesystem::exists(SCRIVO_SOURCE_DIR "/tests/golden/vga/" + name + ".png"));
        EXPECT_TRUE(REDRAWN_BY_THE_SCREENSHOT_TOOL.contains(name)) << "no test keeps this picture current";
    }
    EXPECT_TRUE(list_screen) << "the list screen is shown";
    EXPECT_TRUE(printer_screen) << "a printer screen is shown";
}

}  // namespace
