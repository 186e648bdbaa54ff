// Building one sprite sheet: drawing its frames, packing them into a texture, writing the
// texture and its property list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gfx.h"
#include "layout.h"

namespace assetgen {

struct PlacedFrame {
    const FrameDef* def = nullptr;
    int x = 0, y = 0;  // top-left of the frame's rectangle in the texture
};

struct BuiltSheet {
    Sheet sheet{};
    Picture texture;
    std::vector<PlacedFrame> frames;  // in key order
};

// Draws and packs every frame of `sheet`; false when the frames do not fit a 2048 x 2048 texture.
bool build_sheet(Sheet sheet, BuiltSheet& out);
// Writes <dir>/<name>.png and <dir>/<name>.plist (format 2), and the full-screen frames as
// pictures of their own (<dir>/<key>) for code that opens them by file name.
bool write_sheet(const BuiltSheet& sheet, const std::string& dir);

// The rectangle of one frame inside a picture drawn for the table (for aliases and previews).
Picture crop(const Picture& from, int x, int y, int w, int h);

}  // namespace assetgen
