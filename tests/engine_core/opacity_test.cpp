// Which parts of a picture are opaque: the rows' runs of opaque pixels, and what a texture
// answers for the rectangle a sprite shows (with the pixels bilinear sampling reaches).
#include "glint/opacity_map.h"
#include "glint/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glint {
namespace {

// A picture drawn as rows of characters: '#' opaque, '+' nearly opaque (254), '.' clear.
Image picture(const std::vector<std::string>& rows) {
    Image img(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            img.setPixel(x, y, Color4B{200, 100, 50, uint8_t(c == '#' ? 255 : c == '+' ? 254 : 0)});
        }
    return img;
}

// Columns 0-19 and rows 0-5.
const std::vector<std::string> kSheet = {
    "####################",  // 0
    "##########+#########",  // 1: one pixel short of opaque
    "#######.............",  // 2: a run of 7, shorter than kMinRun
    "....################",  // 3
    "....################",  // 4
    "####################",  // 5
};

TEST(OpacityMap, ARectangleIsOpaqueWhenEveryRowHasOneRunOverItsWidth) {
    const Image img = picture(kSheet);
    const OpacityMap map = OpacityMap::fromRGBA(img.pixels.data(), img.width, img.height);
    struct {
        int x0, y0, x1, y1;
        bool opaque;
        const char* what;
    } cases[] = {
        {0, 0, 20, 1, true, "a whole opaque row"},
        {0, 0, 20, 2, false, "a nearly opaque pixel is not opaque"},
        {11, 1, 20, 2, true, "beside it"},
        {4, 3, 20, 6, true, "rows 3-5 right of the gap"},
        {3, 3, 20, 6, false, "one column into the gap"},
        {0, 2, 7, 3, false, "a run of 7 is shorter than kMinRun"},
        {4, 4, 4, 5, false, "an empty rectangle"},
        {15, 0, 21, 1, false, "reaching outside"},
        {-1, 0, 5, 1, false, "reaching outside to the left"},
    };
    for (const auto& c : cases) EXPECT_EQ(map.isOpaque(c.x0, c.y0, c.x1, c.y1), c.opaque) << c.what;
    EXPECT_FALSE(OpacityMap().isOpaque(0, 0, 1, 1)) << "no picture";
    EXPECT_TRUE(OpacityMap::opaque(20, 6).isOpaque(0, 0, 20, 6));
}

TEST(OpacityMap, ATextureAnswersForWhatSamplingItsRectangleReaches) {
    const Image img = picture(kSheet);
    RefPtr<Texture> t = Texture::createWithImage(img, PixelFormat::RGBA4444, "sheet");
    // Rows 3-5 from column 4 are opaque, but a frame there shows column 4's left neighbour
    // (clear) at its edge when it is sampled between pixels; at the picture's edge sampling
    // clamps, so a frame there needs nothing beyond it.
    EXPECT_FALSE(t->isOpaque(Rect(4, 3, 16, 3)));
    EXPECT_TRUE(t->isOpaque(Rect(5, 4, 15, 2)));
    EXPECT_TRUE(t->isOpaque(Rect(12, 4, 8, 2)));
    // Formats without alpha show every pixel opaque.
    RefPtr<Texture> rgb = Texture::createWithImage(img, PixelFormat::RGB565, "rgb");
    EXPECT_TRUE(rgb->isOpaque(Rect(0, 0, 20, 6)));
    // A texture made later from its source knows nothing until its pixels are made.
    RefPtr<Texture> later = Texture::createWithPixelSource(
        20, 6, PixelFormat::RGBA8888, [img] { return std::optional<Image>(img); }, "later");
    const uint64_t before = later->opacityVersion();
    EXPECT_FALSE(later->isOpaque(Rect(12, 4, 8, 2)));
    later->pixelData();
    EXPECT_NE(later->opacityVersion(), before);
    EXPECT_TRUE(later->isOpaque(Rect(12, 4, 8, 2)));
    // A render target is opaque only when its drawer says so.
    RefPtr<Texture> target = Texture::createRenderTarget(20, 6);
    EXPECT_FALSE(target->isOpaque(Rect(0, 0, 20, 6)));
    target->setOpaqueContent(true);
    EXPECT_TRUE(target->isOpaque(Rect(0, 0, 20, 6)));
}

}  // namespace
}  // namespace glint
