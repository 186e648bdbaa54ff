// Sprite-sheet interpretation of whatever property list the bytes make.
#include "glint/sprite_sheet.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root =
        glint::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;
    // Runs on each parsed tree, even one that parseSpriteSheet then turns down; the result is
    // dropped, so the call itself is the test.
    glint::sheetFrameNames(*root);
    if (auto sheet = glint::parseSpriteSheet(*root)) {
        for (const auto& f : sheet->frames)
            if (f.rect.size.width < 0 || f.rect.size.height < 0 || !std::isfinite(f.offset.x))
                std::abort();
        // The sheet path is fixed; only the texture name varies with the input.
        glint::sheetTexturePath("dir/sheet.plist", sheet->textureFileName);
    }
    return 0;
}
