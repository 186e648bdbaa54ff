// Glint bitmap-font layout: a BMFont description and a UTF-8 text laid out into glyph
// rectangles, ready to be drawn as textured quads. Pure computation, used by the bitmap-font
// label and testable without a renderer.
//
// Depends on: bmfont.h, text_layout.h.
//
// Design decisions:
// - Coordinates are label points with the origin at the bottom-left of the laid-out block and
//   y upwards; source rectangles stay in page pixels from the top-left, as the font stores them.
// - The block is `lineCount x lineHeight` high. Its width is the maximum width when one is given
//   (lines wrap to it and align inside it), else the widest line (the automatic width).
// - Kerning pairs of the font move the second character; xoffset/yoffset place each picture
//   relative to the pen and the top of its line; the image offset moves every glyph.
// - Glyphs without a picture (spaces) advance the pen but produce no quad.
#pragma once

#include "glint/bmfont.h"
#include "glint/geometry.h"
#include "glint/text_layout.h"

#include <string_view>
#include <vector>

namespace glint {

// How a text is laid out in a bitmap font.
struct BMFontLayoutDef {
    float maxWidth = -1.f;  // > 0: wrap to this width; otherwise the automatic width
    TextHAlign align = TextHAlign::Left;
    Vec2 imageOffset;  // added to every glyph's position
};

// One glyph picture placed in the label.
struct BMFontGlyphQuad {
    uint32_t textIndex = 0;  // index of its character in the decoded text
    int page = 0;
    Rect source;  // page pixels, top-left origin
    Rect dest;    // label points, bottom-left origin
};

// The laid-out text; reused between layouts so that a label re-lays out without allocating.
struct BMFontLayout {
    std::vector<BMFontGlyphQuad> quads;
    Size size;  // content size of the block
    uint32_t lineCount = 0;
    uint32_t characterCount = 0;  // decoded characters (the range of textIndex)
    uint32_t missingGlyphs = 0;
    char32_t firstMissing = 0;

    // Scratch kept between layouts.
    std::u32string decoded;
    TextLines lines;

    // Room for a text of `characters` characters on one line.
    void reserve(size_t characters);
};

// Lays out `utf8` in `font` into `out`.
void layoutBMFontText(const BMFontConfig& font, std::string_view utf8, const BMFontLayoutDef& def,
                      BMFontLayout& out);

}  // namespace glint
