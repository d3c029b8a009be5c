#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vga/renderer.h"

namespace scrivo::png {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<vga::Rgba> pixels;  // row by row from the top left
};

inline Image image_of(const vga::Picture& picture) {
    return {vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT, picture.pixels};
}

// A PNG file of the pixels: indexed colour when they hold at most 256
// colours (as every text screen does), else 8-bit RGBA; compressed with zlib.
std::string encode(const Image& image);

// Reads a PNG of 8-bit greyscale, RGB, indexed or RGBA pixels without
// interlacing (what encode and common tools write). Anything else, or a
// damaged file, gives nothing and the reason in `why`.
std::optional<Image> decode(const std::string& file, std::string* why = nullptr);

}  // namespace scrivo::png
