#include "tools/icon.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screen/attribute.h"
#include "screen/cp437.h"

namespace scrivo::icon {
namespace {

// A few cells of the screen: the characters as their Unicode pictures, and
// one letter a cell for the attribute, as the golden screens write them:
// '.' normal, 'B' bold, 'R' reverse.
struct Layout {
    std::array<std::u32string_view, 4> characters;
    std::array<std::string_view, 4> attributes;

    constexpr int rows() const {
        int n = 0;
        while (n < 4 && !characters[n].empty()) ++n;
        return n;
    }
    constexpr int columns() const { return static_cast<int>(characters[0].size()); }
    constexpr int width() const { return columns() * vga::CELL_WIDTH; }
    constexpr int height() const { return rows() * vga::CELL_HEIGHT; }
};

// Smallest first; each is about square.
// clang-format off
constexpr std::array<Layout, 4> layouts = {{
    // 9x16: the selected entry's bullet
    {{U"■"},                                      {"R"}},
    // 27x32: an entry, and the selected one below it
    {{U"■──", U"■──"},                            {"B..", "RRR"}},
    // 45x48: the selected entry in the printer screen's double frame
    {{U"╔═══╗", U"║■──║", U"╚═══╝"},              {".....", ".RRR.", "....."}},
    // 63x64, and its whole multiples: an entry and the selected one, framed
    {{U"╔═════╗", U"║■────║", U"║■─── ║", U"╚═════╝"}, {".......", ".B.....", ".RRRRR.", "......."}},
}};
// clang-format on

constexpr bool well_formed(const Layout& layout) {
    for (int r = 0; r < 4; ++r) {
        const bool used = r < layout.rows();
        if (used != !layout.characters[r].empty() || used != !layout.attributes[r].empty()) return false;
        if (!used) continue;
        if (static_cast<int>(layout.characters[r].size()) != layout.columns() ||
            layout.attributes[r].size() != layout.characters[r].size())
            return false;
        for (char32_t c : layout.characters[r])
            if (!cp437_from_unicode(c)) return false;
        for (char a : layout.attributes[r])
            if (a != '.' && a != 'B' && a != 'R') return false;
    }
    return true;
}
constexpr bool all_well_formed() {
    for (const Layout& layout : layouts)
        if (!well_formed(layout)) return false;
    return true;
}
static_assert(all_well_formed(),
              "every layout is rows of equal length, in code page 437, with known attribute letters");
static_assert(layouts[0].width() <= SMALLEST_SIZE && layouts[0].height() <= SMALLEST_SIZE);

constexpr std::uint8_t attribute_of(char letter) {
    switch (letter) {
    case 'B': return ATTR_NORMAL | ATTR_BOLD;
    case 'R': return ATTR_REVERSE;
    default: return ATTR_NORMAL;
    }
}

// The layout's cells at the top left of the screen, drawn by the renderer
// with the cursor hidden.
vga::Picture render_layout(const Layout& layout) {
    CellRows cells{};
    for (int r = 0; r < layout.rows(); ++r) {
        for (int c = 0; c < layout.columns(); ++c) {
            cells[r][c] = {*cp437_from_unicode(layout.characters[r][c]),
                           attribute_of(layout.attributes[r][c])};
        }
    }
    vga::Picture picture;
    vga::render(cells, {0, 0, false}, vga::Look::colour, {}, picture);
    return picture;
}

}  // namespace

png::Image draw(int size) {
    if (size < SMALLEST_SIZE)
        throw std::invalid_argument("an icon is at least 16 pixels: " + std::to_string(size));
    const Layout& layout = *std::find_if(layouts.rbegin(), layouts.rend(), [size](const Layout& l) {
        return l.width() <= size && l.height() <= size;
    });
    const int scale = std::min(size / layout.width(), size / layout.height());
    const int left = (size - layout.width() * scale) / 2;
    const int top = (size - layout.height() * scale) / 2;
    const vga::Picture cells = render_layout(layout);

    png::Image icon{size, size, std::vector<vga::Rgba>(std::size_t(size) * size, vga::Rgba{0, 0, 0, 0})};
    for (int y = 0; y < layout.height() * scale; ++y) {
        for (int x = 0; x < layout.width() * scale; ++x) {
            icon.pixels[std::size_t(top + y) * size + left + x] = cells.at(x / scale, y / scale);
        }
    }
    return icon;
}

}  // namespace scrivo::icon
