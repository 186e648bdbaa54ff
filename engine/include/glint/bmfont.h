// Glint bitmap fonts: the BMFont text format (.fnt) parsed into a plain description that the
// bitmap-font label lays out and draws.
//
// Lines read: info (face, size, padding), common (lineHeight, base, scaleW, scaleH, pages),
// page (id, file), char (id, x, y, width, height, xoffset, yoffset, xadvance, page) and kerning
// (first, second, amount); other lines and unknown keys are ignored, as the format intends.
// Glyph rectangles are in page pixels from the top-left; yoffset is measured down from the top of
// the line. Malformed files (no common line, a glyph on a page that does not exist or outside its
// page, numbers that are not numbers) give nullopt and an error text naming the line.
#pragma once

#include "glint/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glint {

struct BMFontGlyph {
    uint32_t id = 0;  // Unicode code point
    Rect rect;        // on its page, top-left origin
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

struct BMFontConfig {
    std::string face;
    int fontSize = 0;
    int lineHeight = 0;
    int base = 0;                    // distance from the top of a line to the baseline
    int scaleW = 0, scaleH = 0;      // page size in pixels (0 when not given)
    int padding[4] = {0, 0, 0, 0};   // up, right, down, left
    std::vector<std::string> pages;  // page file names as written, relative to the .fnt
    std::unordered_map<uint32_t, BMFontGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

    const BMFontGlyph* glyph(uint32_t id) const {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerning(uint32_t first, uint32_t second) const {
        auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }
};

std::optional<BMFontConfig> parseBMFont(std::string_view text, std::string* error = nullptr);
// Reads a .fnt through the search paths; failures are logged with the path.
std::optional<BMFontConfig> loadBMFontFile(const std::string& name, std::string* error = nullptr);

}  // namespace glint
