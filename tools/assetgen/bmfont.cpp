// Bitmap fonts in the BMFont text format: white DejaVu glyphs with a dark outline (the labels
// are tinted by multiplying, so the fill must be white and the outline dark), one page each.
//
// Each font has a glow companion, "d-N-glow.fnt": the same characters as soft light halos with
// the same advances and line metrics, on the same page. A label drawn over its glow twin keeps
// its tint (a blue score on the dark board) and stays readable; both come from one texture, so
// they draw in one run.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "file_out.h"
#include "gfx.h"
#include "pack.h"
#include "png_out.h"

namespace assetgen {

namespace {

struct Glyph {
    int code;
    bool glow = false;
    int x = 0, y = 0, w = 0, h = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    double draw_x = 0, draw_y = 0;  // pen position inside the glyph box
};

}  // namespace

bool write_bitmap_font(const std::string& dir, int size) {
    const double outline = size <= 32 ? 2.5 : 4.0;
    const double shadow = size <= 32 ? 1.5 : 3.0;
    const int pad = static_cast<int>(std::ceil(outline + shadow)) + 1;
    // The halo reaches this far beyond the outline.
    const int glow = size <= 32 ? 5 : 8;
    TextStyle style;
    style.face = Face::CondensedBold;
    style.size = size;

    // Measure with a scratch context.
    Picture scratch(4, 4);
    Pen m(scratch);
    cairo_font_extents_t fe;
    {
        // draw_text selects the font; measure the same way.
        text_width(m, "0", style);
        cairo_font_extents(m, &fe);
    }
    const int base = static_cast<int>(std::ceil(fe.ascent));
    const int line_height = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2;

    std::vector<Glyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        char text[2] = {static_cast<char>(c), 0};
        cairo_text_extents_t e;
        cairo_text_extents(m, text, &e);
        Glyph g{c};
        g.xadvance = static_cast<int>(std::lround(e.x_advance)) + 1;
        if (c == ' ') {
            glyphs.push_back(g);
            continue;
        }
        int left = static_cast<int>(std::floor(e.x_bearing)) - pad;
        int top = static_cast<int>(std::floor(e.y_bearing)) - pad;
        g.w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad - left + 1;
        g.h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + pad - top + 1;
        g.xoffset = left;
        g.yoffset = base + top;
        g.draw_x = -left;
        g.draw_y = -top;
        glyphs.push_back(g);
    }
    // The halos: each glyph's box grown by the halo on every side, the pen where it was.
    const size_t plain = glyphs.size();
    for (size_t i = 0; i < plain; ++i) {
        Glyph g = glyphs[i];
        g.glow = true;
        if (g.w > 0) {
            g.w += 2 * glow;
            g.h += 2 * glow;
            g.xoffset -= glow;
            g.yoffset -= glow;
            g.draw_x += glow;
            g.draw_y += glow;
        }
        glyphs.push_back(g);
    }

    // Rows of glyphs on a page as narrow as possible.
    int page_w = size <= 32 ? 512 : 1024, page_h = 64;
    auto layout = [&](int height) {
        int x = 1, y = 1, row_h = 0;
        for (Glyph& g : glyphs) {
            if (g.w == 0) continue;
            if (x + g.w + 1 > page_w) x = 1, y += row_h + 1, row_h = 0;
            g.x = x;
            g.y = y;
            x += g.w + 1;
            row_h = std::max(row_h, g.h);
        }
        return y + row_h + 1 <= height;
    };
    while (!layout(page_h)) page_h *= 2;

    Picture page(page_w, page_h);
    {
        Pen cr(page);
        TextStyle s = style;
        s.top = {1, 1, 1};
        s.bottom = {1, 1, 1};
        s.outline = hex(0x1e0e2e);
        s.outline_width = outline;
        s.shadow = shadow;
        for (const Glyph& g : glyphs) {
            if (g.w == 0) continue;
            char text[2] = {static_cast<char>(g.code), 0};
            if (g.glow) {
                // Light strokes round the glyph's outline, fainter outwards, and its inside.
                cairo_save(cr);
                text_width(cr, text, style);  // selects the face and size
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                static constexpr double kRings[3][2] = {{1.0, 0.22}, {0.66, 0.35}, {0.33, 0.55}};
                for (const auto& ring : kRings) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, g.x + g.draw_x, g.y + g.draw_y);
                    cairo_text_path(cr, text);
                    cairo_set_source_rgba(cr, 1, 1, 0.92, ring[1]);
                    cairo_set_line_width(cr, 2 * (outline + glow * ring[0]));
                    cairo_stroke_preserve(cr);
                    cairo_fill(cr);
                }
                cairo_restore(cr);
                continue;
            }
            // draw_text centres on the capital height; undo that to put the pen on the baseline.
            double cap = 0.73 * size;
            draw_text(cr, text, g.x + g.draw_x, g.y + g.draw_y - cap / 2, s, Align::Left);
        }
    }
    const std::string stem = "d-" + std::to_string(size);
    if (!write_png(dir + "/font/" + stem + ".png", page, Depth::Full)) return false;

    auto description = [&](bool halos) {
        std::ostringstream f;
        f << "info face=\"DejaVu Sans Condensed Bold\" size=" << size
          << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
             "padding=0,0,0,0 spacing=1,1 outline="
          << static_cast<int>(std::lround(outline)) << "\n";
        f << "common lineHeight=" << line_height << " base=" << base << " scaleW=" << page_w
          << " scaleH=" << page_h
          << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
        f << "page id=0 file=\"" << stem << ".png\"\n";
        f << "chars count=" << plain << "\n";
        for (const Glyph& g : glyphs)
            if (g.glow == halos)
                f << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w
                  << " height=" << g.h << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
                  << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
        return f.str();
    };
    return write_file(dir + "/font/" + stem + ".fnt", description(false)) &&
           write_file(dir + "/font/" + stem + "-glow.fnt", description(true));
}

}  // namespace assetgen
