/*
 * Turns a display into text and compares it byte for byte with a stored golden file. On a mismatch
 * or an absent golden, the observed picture is written beside the golden, which itself is never
 * changed, and the failure message lists the differing lines.
 */
#include "tests/support/golden.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace scrivo::testing {

namespace {

// A closing newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Any change to this layout invalidates every stored golden. Text row r lands on line r + 1, its
// attributes on line SCREEN_ROWS + r + 2.
std::string screen_picture(const MemoryDisplay& display) {
    std::string out;
    for (int r = 0; r < SCREEN_ROWS; ++r) out += display.text_row(r) + "\n";
    out += "attributes\n";
    for (int r = 0; r < SCREEN_ROWS; ++r) out += display.attribute_row(r) + "\n";
    out +=
        "cursor " + std::to_string(display.cursor_row) + "," + std::to_string(display.cursor_column) + "\n";
    return out;
}

::testing::AssertionResult matches_golden(const MemoryDisplay& display, const std::string& name) {
    const std::string path = std::string(SCRIVO_GOLDEN_DIR) + "/" + name + ".screen";
    const std::string observed = screen_picture(display);
    std::ifstream in(path);
    std::stringstream expected;
    // Reading through rdbuf leaves the state of in alone, so it still tells whether the file
    // opened.
    expected << in.rdbuf();
    if (in && expected.str() == observed) return ::testing::AssertionSuccess();

    std::ofstream(path + ".observed") << observed;
    auto result = ::testing::AssertionFailure();
    if (!in) return result << "no golden file " << path << "; observed screen written beside it";
    const auto want = lines_of(expected.str());
    const auto got = lines_of(observed);
    result << "screen differs from " << path << " (observed written to " << path << ".observed)\n";
    // Running to the longer length reports surplus lines on either side.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string a = i < want.size() ? want[i] : "<missing>";
        const std::string b = i < got.size() ? got[i] : "<missing>";
        if (a != b) result << "line " << i + 1 << "\n  expected: |" << a << "|\n  observed: |" << b << "|\n";
    }
    return result;
}

}  // namespace scrivo::testing
