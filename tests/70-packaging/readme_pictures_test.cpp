// The README shows the program's screens as text. Each picture names the
// golden screen it copies and must stay identical to its text rows, so the
// README cannot drift from what the program draws.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SCREEN_ROWS = 25;

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Each "<!-- screen: NAME -->" marker, followed by a ```text block: NAME and
// the block's lines.
std::map<std::string, std::vector<std::string>> pictures_in(const std::vector<std::string>& readme) {
    const std::string marker = "<!-- screen: ";
    std::map<std::string, std::vector<std::string>> pictures;
    for (std::size_t i = 0; i < readme.size(); ++i) {
        if (!readme[i].starts_with(marker) || !readme[i].ends_with(" -->")) continue;
        const std::string name = readme[i].substr(marker.size(), readme[i].size() - marker.size() - 4);
        std::vector<std::string>& rows = pictures[name];
        if (i + 1 >= readme.size() || readme[i + 1] != "```text") {
            ADD_FAILURE() << "picture " << name << ": no ```text block after its marker";
            continue;
        }
        for (std::size_t j = i + 2; j < readme.size() && readme[j] != "```"; ++j) rows.push_back(readme[j]);
    }
    return pictures;
}

TEST(Readme, PicturesAreTheGoldenScreens) {
    const auto pictures = pictures_in(read_lines(SCRIVO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(pictures.contains("list_first_page")) << "the list screen is shown";
    bool printer_screen = false;
    for (const auto& [name, rows] : pictures) {
        SCOPED_TRACE(name);
        printer_screen = printer_screen || name.starts_with("detail_");
        const std::vector<std::string> golden =
            read_lines(SCRIVO_SOURCE_DIR "/tests/golden/" + name + ".screen");
        ASSERT_GE(golden.size(), static_cast<std::size_t>(SCREEN_ROWS));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(SCREEN_ROWS)) << "a picture is one whole screen";
        for (int r = 0; r < SCREEN_ROWS; ++r) EXPECT_EQ(rows[r], golden[r]) << "row " << r;
    }
    EXPECT_TRUE(printer_screen) << "a printer screen is shown";
}

}  // namespace
