// Glint sprite sheets: the property-list description of a packed texture, interpreted into plain
// frame data. No texture is touched here; the sprite-frame cache builds frames from this data.
//
// Depends on: property lists, file utilities.
//
// Formats read (metadata "format", 0 when absent):
//   0: per frame "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth",
//      "originalHeight" (the absolute values of the original size are used);
//   1: "frame" = "{{x,y},{w,h}}", "offset" = "{x,y}", "sourceSize" = "{w,h}";
//   2: as 1, plus "rotated" (bool).
// Format 3 (a different key set) and any other number are refused with an error.
//
// Conventions: rectangles are in texture pixels from the texture's TOP-LEFT corner; the size is
// the frame's own (unrotated) size, so a rotated frame covers height x width pixels on the
// texture, turned 90 degrees clockwise. Offsets are y-up: the offset of the trimmed image's
// centre from the centre of the untrimmed (original) box.
#pragma once

#include "glint/geometry.h"
#include "glint/property_list.h"

#include <optional>
#include <string>
#include <vector>

namespace glint {

struct SheetFrame {
    std::string name;  // the key in "frames"
    Rect rect;         // region on the texture, see the conventions above
    bool rotated = false;
    Vec2 offset;        // trim offset, y up
    Size originalSize;  // the untrimmed size
};

// What a sheet file says.
struct SpriteSheet {
    int format = 0;
    // metadata "textureFileName" as written (relative to the sheet's directory), or empty.
    std::string textureFileName;
    std::vector<SheetFrame> frames;  // in key order
};

// Interprets a parsed property list; nullopt and an error text (naming the frame) when the
// format is unsupported or a frame lacks or garbles a required value.
std::optional<SpriteSheet> parseSpriteSheet(const PlistValue& root, std::string* error = nullptr);
// Reads the sheet through the search paths and interprets it; failures are logged with the path.
std::optional<SpriteSheet> loadSpriteSheetFile(const std::string& name,
                                               std::string* error = nullptr);

// The frame names of a sheet's "frames" dictionary without interpreting the frames: what
// registering a sheet (no texture, no frame data) needs. nullopt when there is no dictionary.
std::optional<std::vector<std::string>> sheetFrameNames(const PlistValue& root,
                                                        std::string* error = nullptr);

// The texture of a sheet whose full path is sheetPath: textureFileName relative to the sheet's
// directory, or, when it is empty, the sheet path with its extension replaced by ".png".
std::string sheetTexturePath(const std::string& sheetPath, const std::string& textureFileName);

}  // namespace glint
