// PNG files: what png::encode writes, png::decode reads back unchanged, and a
// damaged file is refused rather than misread.
#include <gtest/gtest.h>

#include "tools/png.h"

namespace scrivo {
namespace {

using namespace png;

// Cycles through the given number of distinct colours. The high byte of k goes into the second
// channel because k = 0 and k = 256 agree in the other two, and the 257-colour case needs them to
// differ.
Image gradient(int width, int height, int colours) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        const int k = i % colours;
        image.pixels.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                                static_cast<std::uint8_t>(255 - k % 256)});
    }
    return image;
}

TEST(Png, PicturesComeBackPixelForPixel) {
    struct Case {
        const char* name;
        Image image;
    };
    Image translucent = gradient(5, 3, 4);
    translucent.pixels[7].a = 0x80;
    // A PNG palette holds at most 256 entries, so the 256 and 257 cases stand on either side of
    // that limit.
    const Case cases[] = {
        {"one pixel", gradient(1, 1, 1)},
        {"256 colours: still indexed", gradient(64, 8, 256)},
        {"257 colours: RGBA", gradient(64, 8, 257)},
        {"not opaque: RGBA", translucent},
        {"a whole screen", gradient(720, 400, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto back = decode(encode(c.image), &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->width, c.image.width);
        EXPECT_EQ(back->height, c.image.height);
        EXPECT_TRUE(back->pixels == c.image.pixels);
    }
}

// The picture has 288,000 pixels, 144,000 bytes even at four bits each, so the bound holds only if
// the repeating pattern is really compressed.
TEST(Png, AScreenOfSixteenColoursStaysSmall) { EXPECT_LT(encode(gradient(720, 400, 16)).size(), 20'000u); }

TEST(Png, DamagedFilesAreRefusedWithAReason) {
    const std::string good = encode(gradient(8, 8, 3));
    struct Case {
        const char* name;
        std::string file;
    };
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x01;  // inside the pixel data: its checksum fails
    std::string bad_depth = good;
    // The signature takes 8 bytes, the chunk's length and type 8, and width and height 8, which
    // puts the bit depth at index 24.
    bad_depth[8 + 8 + 8] = 16;  // IHDR bit depth
    // The closing IEND chunk is 12 bytes long, so cutting 20 also reaches into the chunk before
    // it.
    const Case cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a......"},
        {"cut short", good.substr(0, good.size() - 20)},
        {"a bit flipped", flipped},
        {"16-bit samples", bad_depth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(decode(c.file, &why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace scrivo
