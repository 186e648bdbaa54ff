// A tiny bitmap font the text tests lay out and draw: capitals 10 wide with advance 10 (V drawn
// 1 pixel to the left), space 5, "中" and "，" 20 wide, lines 20 high, A-V kerned by -3, all on
// one 64 x 64 page; its page picture is made here too (each glyph a white block).
#pragma once

#include "glint/bmfont.h"
#include "glint/image.h"

namespace glint_test {

inline constexpr const char* kTinyFont =
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"tiny.png\"\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=66 x=10 y=0 width=10 height=14 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=86 x=20 y=0 width=10 height=14 xoffset=-1 yoffset=2 xadvance=10 page=0\n"
    "char id=20013 x=0 y=20 width=20 height=18 xoffset=0 yoffset=1 xadvance=20 page=0\n"
    "char id=65292 x=20 y=20 width=6 height=6 xoffset=2 yoffset=12 xadvance=20 page=0\n"
    "kerning first=65 second=86 amount=-3\n";

inline const glint::BMFontConfig& tinyFont() {
    static const glint::BMFontConfig font = *glint::parseBMFont(kTinyFont);
    return font;
}

// The page: every glyph rectangle opaque white, the rest transparent.
inline glint::Image tinyFontPage() {
    glint::Image page(64, 64, {0, 0, 0, 0});
    for (const auto& [id, g] : tinyFont().glyphs)
        for (int y = int(g.rect.minY()); y < int(g.rect.maxY()); ++y)
            for (int x = int(g.rect.minX()); x < int(g.rect.maxX()); ++x)
                page.setPixel(x, y, {255, 255, 255, 255});
    return page;
}

}  // namespace glint_test
