#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vga/renderer.h"

namespace scrivo::vga {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row by row from the top left
};

inline Image image_of(const Picture& picture) { return {PICTURE_WIDTH, PICTURE_HEIGHT, picture.pixels}; }

// A PNG file of the pixels: indexed colour when they hold at most 256
// colours (as every text screen does), else 8-bit RGBA; compressed with zlib.
std::string encode_png(const Image& image);

// Reads a PNG of 8-bit greyscale, RGB, indexed or RGBA pixels without
// interlacing (what encode_png and common tools write). Anything else, or a
// damaged file, gives nothing and the reason in `why`.
std::optional<Image> decode_png(const std::string& file, std::string* why = nullptr);

}  // namespace scrivo::vga
