// Title page art: the sky with hills and scattered jewels, clouds, the logo and the jewel that
// lands on the logo and bursts.
#include <cmath>
#include <vector>

#include "art.h"

namespace assetgen::art {

void title_background(cairo_t* cr, int w, int h, int twinkle) {
    set_vertical(
        cr, 0, h,
        {{0, hex(0x3a7ae8)}, {0.45, hex(0x8ac8ff)}, {0.72, hex(0xffd6e8)}, {1, hex(0xffe6b0)}});
    cairo_paint(cr);
    // Sun rays from behind the logo.
    double sx = w / 2.0, sy = 350;
    for (int i = 0; i < 18; ++i) {
        double a = i * M_PI / 9;
        cairo_move_to(cr, sx, sy);
        cairo_arc(cr, sx, sy, 1200, a, a + M_PI / 18);
        cairo_close_path(cr);
    }
    set_radial(cr, sx, sy, 0, sx, sy, 900, {{0, {1, 1, 1}, 0.35}, {1, {1, 1, 1}, 0}});
    cairo_fill(cr);
    glow(cr, sx, sy, 260, hex(0xfff6c0), 0.8);

    // Rolling hills, back to front.
    const uint32_t hills[3] = {0x8ad070, 0x5ab84a, 0x3a9a3a};
    for (int i = 0; i < 3; ++i) {
        double base = 930 + i * 110;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= w; x += 8)
            cairo_line_to(cr, x, base - 50 * std::sin(x / (170.0 + 40 * i) + i * 1.9));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        set_vertical(cr, base - 60, h,
                     {{0, lighten(hex(hills[i]), 0.2)}, {1, darken(hex(hills[i]), 0.2)}});
        cairo_fill(cr);
    }
    // Jewels resting in the grass.
    Dice d(11);
    for (int i = 0; i < 14; ++i) {
        double x = d.uniform(30, w - 30), y = d.uniform(1010, h - 30), s = d.uniform(40, 70);
        piece_at(cr, 1 + i % 7, 0, x, y, s);
    }
    // Twinkles: two sets, each bright in one frame of the loop.
    Dice t(23);
    for (int i = 0; i < 40; ++i) {
        double x = t.uniform(0, w), y = t.uniform(0, 900), s = t.uniform(4, 12);
        bool bright = (i % 2) == twinkle;
        path_star(cr, x, y, bright ? s : s * 0.4, 4, 0.25);
        cairo_set_source_rgba(cr, 1, 1, 1, bright ? 0.95 : 0.5);
        cairo_fill(cr);
    }
}

void cloud(cairo_t* cr, int w, int h, int variant) {
    // Puffs as (x, y, radius) in fractions of the width and height; each cloud has its own shape.
    struct Puff {
        double x, y, r;
    };
    static const std::vector<Puff> shapes[3] = {
        {{0.2, 0.66, 0.26}, {0.4, 0.45, 0.36}, {0.63, 0.52, 0.32}, {0.83, 0.68, 0.22}},
        {{0.16, 0.68, 0.22},
         {0.34, 0.5, 0.32},
         {0.55, 0.42, 0.36},
         {0.76, 0.56, 0.3},
         {0.9, 0.72, 0.18}},
        {{0.24, 0.62, 0.3}, {0.5, 0.44, 0.38}, {0.76, 0.62, 0.26}}};
    const std::vector<Puff>& puffs = shapes[variant % 3];
    auto outline = [&](double grow, double dy) {
        cairo_new_path(cr);
        for (const Puff& p : puffs) path_circle(cr, p.x * w, p.y * h + dy, p.r * h + grow);
        path_rounded_rect(cr, w * 0.1 - grow, h * 0.55 + dy - grow, w * 0.8 + 2 * grow,
                          h * 0.36 + 2 * grow, h * 0.18 + grow);
    };
    outline(0, 3);
    cairo_set_source_rgba(cr, 0.3, 0.45, 0.7, 0.25);
    cairo_fill(cr);
    outline(0, 0);
    set_vertical(cr, 0, h, {{0, hex(0xffffff)}, {0.6, hex(0xf6f9ff)}, {1, hex(0xbcd2f0)}});
    cairo_fill(cr);
    // Light on the upper-left of each puff.
    for (const Puff& p : puffs)
        glow(cr, p.x * w - p.r * h * 0.3, p.y * h - p.r * h * 0.35, p.r * h * 0.7, {1, 1, 1}, 0.8);
}

void logo(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    // A burst behind the second word.
    cairo_save(cr);
    cairo_translate(cr, cx, 200);
    cairo_scale(cr, 2.4, 1);
    path_star(cr, 0, 0, 96, 18, 0.8);
    cairo_restore(cr);
    set_radial(cr, cx, 200, 10, cx, 200, 230, {{0, hex(0xfff6b0)}, {1, hex(0xff9a1a)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x8a3a00));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    TextStyle first;
    first.face = Face::Bold;
    first.size = 104;
    first.top = hex(0xffe0ff);
    first.bottom = hex(0xc03adc);
    first.outline = hex(0x3a0a5a);
    first.outline_width = 9;
    first.shadow = 8;
    first.max_width = w - 90;
    draw_text(cr, "Orvanta", cx - 20, 88, first);
    TextStyle second = first;
    second.size = 118;
    second.top = hex(0xffffff);
    second.bottom = hex(0xff5a1a);
    second.outline = hex(0x5a0a0a);
    second.max_width = w - 150;
    draw_text(cr, "BURST", cx, 212, second);
    // Glints on the letters.
    for (Point p : {Point{110, 50}, Point{455, 160}, Point{250, 260}}) {
        path_star(cr, p.x, p.y, 14, 4, 0.25);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    (void)h;
}

void title_jewel(cairo_t* cr, int w, int h, int part) {
    if (part == 0) {
        glow(cr, w / 2.0, h / 2.0, w / 2.0, hex(0xfff0f0), 0.6);
        piece(cr, w, h, 1, 0);
    } else {
        piece_half(cr, w, h, 1, 0, part - 1);
    }
}

}  // namespace assetgen::art
