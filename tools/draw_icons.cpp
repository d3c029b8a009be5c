// icon-drawer FOLDER SIZE...: writes the program's icon at each size, as
// FOLDER/<size>.png, for the desktop's icon theme and the web page.
#include <fstream>
#include <iostream>
#include <string>

#include "tools/icon.h"

namespace {
constexpr const char* PROGRAM = "icon-drawer";
}

int main(int argc, char** argv) {
    using namespace scrivo;
    if (argc < 3) {
        std::cerr << "usage: " << PROGRAM << " FOLDER SIZE...\n";
        return 2;
    }
    // Sizes are checked one by one as their turn comes, so a bad one ends the run after the files
    // for the sizes before it are written.
    for (int i = 2; i < argc; ++i) {
        const std::string size = argv[i];
        // The length and digit tests come first, so std::stoi sees only one to four digits and
        // cannot throw.
        if (size.empty() || size.size() > 4 || size.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(size) < icon::SMALLEST_SIZE) {
            std::cerr << PROGRAM << ": not a size in pixels (" << icon::SMALLEST_SIZE << " or more): " << size
                      << "\n";
            return 2;
        }
        const std::string file = std::string(argv[1]) + "/" + size + ".png";
        std::ofstream out(file, std::ios::binary);
        out << png::encode(icon::draw(std::stoi(size)));
        // A failed open leaves the stream in a failed state, so this one test covers opening as
        // well as writing.
        if (!out.flush()) {
            std::cerr << PROGRAM << ": " << file << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
