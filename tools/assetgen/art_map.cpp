// Map art: the seven regions along the road, drawn in map coordinates so that the halves meet
// without a seam, plus the level medallions and the map's small pictures.
#include <cmath>
#include <string>

#include "art.h"
#include "map_path.h"

namespace assetgen::art {

namespace {

// Paints the level map and its small pictures with cairo. map_half draws the whole map for either
// half and lets the surface cut off the rest: grounds, sea, decorations, road, flags, veils, then
// signs, so later layers cover earlier ones. There y grows upwards, and shapes that must stand
// upright are flipped back locally. Random choices come from dice seeded by region number, so both
// halves have to make the same draws in the same order to match. The medallion and the other small
// pictures use their own w by h coordinates, with y downwards.
struct Region {
    const char* name;
    uint32_t ground, ground2, accent;
};

const Region k_regions_look[k_regions] = {{"Sunny Meadow", 0x8bd85a, 0x6cc24a, 0xff6aa0},
                                          {"Whisper Woods", 0x4aa85a, 0x34884a, 0x2a6a3a},
                                          {"Golden Dunes", 0xf2cf78, 0xe4b45a, 0x4aa84a},
                                          {"Coral Coast", 0x5ac8ee, 0x3aa8dc, 0xf8e0a0},
                                          {"Frost Peaks", 0xe6f4ff, 0xc4e0f4, 0x8ab0d0},
                                          {"Ember Mountain", 0xb0604a, 0x8a3e30, 0xff7a1a},
                                          {"Candy Clouds", 0xf4b8ea, 0xdc98e0, 0xffffff}};

// Valid for r from 0 to k_regions, since a region's upper border is the lower border of r + 1.
// Sharing one formula makes neighbours follow the same curve; the map's two outer ends stay
// straight.
double band_edge(int r, double x) {
    // Region borders wave a little so the map does not look sliced.
    return k_region_bands[r] + (r == 0 || r == k_regions ? 0 : 18 * std::sin(x / 130.0 + r * 2.1));
}

// Leaves a closed outline as the current path for the caller to fill or clip. One border runs left
// to right and the other back again, so the outline does not cross itself.
void band_path(cairo_t* cr, int r) {
    cairo_new_path(cr);
    for (int x = -10; x <= k_map_w + 10; x += 16) cairo_line_to(cr, x, band_edge(r, x));
    for (int x = k_map_w + 10; x >= -10; x -= 16) cairo_line_to(cr, x, band_edge(r + 1, x));
    cairo_close_path(cr);
}

// Measures to the road's points, not to the segments between them, so the accuracy depends on how
// closely road() is sampled. With no points it returns 1e18, which counts as far away.
double road_distance(double x, double y) {
    double best = 1e18;
    for (const Point& p : road()) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// Decorations are drawn in map coordinates, y up; flip locally so shapes stand upright.
void upright(cairo_t* cr, double x, double y, double s) {
    // The caller must save and restore around this. Afterwards negative local y is up: at scale 1,
    // local (0, -10) lands 10 units higher on the map.
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, -s);
}

// The dice are the ones that also choose positions in map_half. Adding or removing a draw in a
// case therefore moves the later decorations of that region.
void decoration(cairo_t* cr, int region, Dice& d, double x, double y) {
    double s = d.uniform(0.8, 1.3);
    cairo_save(cr);
    upright(cr, x, y, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb ink = hex(0x2a3a1a);
    // The fill comes after the stroke and hides its inner half, so about 1.5 of the 3 units stay
    // visible as a rim. The highlight sits up and to the left.
    auto blob = [&](double cx, double cy, double r, Rgb c) {
        path_circle(cr, cx, cy, r);
        set_rgb(cr, darken(c, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        set_radial(cr, cx - r * 0.3, cy - r * 0.4, 0, cx, cy, r, {{0, lighten(c, 0.35)}, {1, c}});
        cairo_fill(cr);
    };
    switch (region) {
        case 0:
            if (d.below(3) == 0) {
                blob(0, -10, 26, hex(0x5ab83a));  // bush
                blob(-18, 0, 18, hex(0x6ac84a));
                blob(18, 0, 18, hex(0x6ac84a));
            } else {
                const Rgb petals[3] = {hex(0xff6aa0), hex(0xffe04a), hex(0xffffff)};
                Rgb c = petals[d.below(3)];
                for (int i = 0; i < 5; ++i) {
                    // Petals are 72 degrees apart, starting at the top: i = 0 gives the centre (0,
                    // -8).
                    double a = i * 2 * M_PI / 5;
                    path_circle(cr, std::sin(a) * 8, -std::cos(a) * 8, 6);
                }
                set_rgb(cr, c);
                cairo_fill(cr);
                path_circle(cr, 0, 0, 4.5);
                set_rgb(cr, hex(0xffa020));
                cairo_fill(cr);
            }
            break;
        case 1: {
            // The trunk goes first so that the crown overlaps it: the middle blob reaches down to
            // y = 16 and hides the trunk's top 8 units.
            cairo_rectangle(cr, -6, 8, 12, 26);
            set_rgb(cr, hex(0x6a4222));
            cairo_fill(cr);
            Rgb c = d.below(2) ? hex(0x2e8a3a) : hex(0x3aa048);
            blob(0, -14, 30, c);
            blob(-16, 4, 20, c);
            blob(16, 4, 20, c);
            break;
        }
        case 2:
            if (d.below(2)) {
                path_rounded_rect(cr, -9, -40, 18, 72, 9);  // cactus
                path_rounded_rect(cr, -30, -20, 14, 32, 7);
                path_rounded_rect(cr, 16, -30, 14, 30, 7);
                cairo_rectangle(cr, -22, 2, 20, 10);
                cairo_rectangle(cr, 4, -6, 18, 10);
                set_rgb(cr, hex(0x2a7a2a));
                cairo_set_line_width(cr, 4);
                // Stroking before filling lets the fill hide the outlines where the pieces
                // overlap, leaving one silhouette.
                cairo_stroke_preserve(cr);
                set_rgb(cr, hex(0x4aaa4a));
                cairo_fill(cr);
            } else {
                cairo_move_to(cr, -40, 14);  // dune
                cairo_curve_to(cr, -20, -16, 20, -16, 40, 14);
                cairo_close_path(cr);
                set_rgb(cr, hex(0xe0a850));
                cairo_fill(cr);
            }
            break;
        case 3:
            if (d.below(2)) {
                // Waves.
                for (int i = 0; i < 3; ++i) {
                    cairo_new_path(cr);
                    // From pi to 2 pi is the upper half circle here. Centres 24 apart with radius
                    // 12 make the three crests touch end to end.
                    cairo_arc(cr, -24 + i * 24, 0, 12, M_PI, 2 * M_PI);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
                    cairo_set_line_width(cr, 4);
                    cairo_stroke(cr);
                }
            } else {
                path_star(cr, 0, 0, 20, 5, 0.45);  // starfish
                fill_outlined(cr, hex(0xff8a5a), {hex(0xa03a1a), 3});
            }
            break;
        case 4:
            for (int i = 0; i < 3; ++i) {
                // Tiers widen downwards and overlap by 8: the first spans y -42 to -18 with half
                // width 14, the second -26 to -2 with half width 23.
                double y0 = -34 + i * 16, wdt = 14 + i * 9;
                cairo_move_to(cr, 0, y0 - 8);
                cairo_line_to(cr, wdt, y0 + 16);
                cairo_line_to(cr, -wdt, y0 + 16);
                cairo_close_path(cr);
            }
            fill_outlined(cr, hex(0x2a6a5a), {hex(0xffffff), 4});
            break;
        case 5:
            if (d.below(2)) {
                path_polygon(cr, 0, 0, 22, 5, d.uniform(0, 1));  // rock
                fill_outlined(cr, hex(0x5a2a22), {hex(0x2a1010), 3});
            } else {
                glow(cr, 0, 0, 28, hex(0xff8a1a), 0.8);  // lava pool
                cairo_save(cr);
                // Cairo keeps path points already transformed, so the circle stays a 20 by 11
                // ellipse after the restore, while the fill runs at the normal scale.
                cairo_scale(cr, 1, 0.55);
                path_circle(cr, 0, 0, 20);
                cairo_restore(cr);
                set_rgb(cr, hex(0xffc23a));
                cairo_fill(cr);
            }
            break;
        case 6:
            if (d.below(2)) {
                blob(0, 0, 22, hex(0xffffff));  // cloud puff
                blob(-20, 6, 16, hex(0xffffff));
                blob(20, 6, 16, hex(0xffffff));
            } else {
                cairo_rectangle(cr, -3, 0, 6, 34);  // lollipop
                set_rgb(cr, hex(0xffffff));
                cairo_fill(cr);
                blob(0, -10, 18, hex(0xff6ad0));
                cairo_new_path(cr);
                for (int i = 0; i < 40; ++i) {
                    // The last point, i = 39, has radius 16.38 after about two and a half turns,
                    // so the spiral stays inside the disc of radius 18.
                    double a = i * 0.4, rr = i * 0.42;
                    cairo_line_to(cr, std::cos(a) * rr, -10 + std::sin(a) * rr);
                }
                set_rgb(cr, hex(0xffffff));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            break;
    }
    (void)ink;
    cairo_restore(cr);
}

void region_sign(cairo_t* cr, int r) {
    // The sign uses the straight band value, not the waving border. Its x of 564 is repeated in
    // veil and in the decoration loop of map_half, so move all three together.
    double y = k_region_bands[r], x = 564;
    cairo_save(cr);
    upright(cr, x, y, 1);
    cairo_rectangle(cr, -6, 10, 12, 40);
    set_rgb(cr, hex(0x6a3a1a));
    cairo_fill(cr);
    path_rounded_rect(cr, -150, -34, 300, 56, 14);
    set_rgb(cr, hex(0x5a2a0a));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_vertical(cr, -34, 22, {{0, hex(0xe8b06a)}, {1, hex(0xb87a3a)}});
    cairo_fill(cr);
    caption(cr, k_regions_look[r].name, 0, -6, 34, Align::Centre, 280);
    cairo_restore(cr);
}

void veil(cairo_t* cr, int r, Dice& d) {
    band_path(cr, r);
    cairo_set_source_rgba(cr, 0.86, 0.84, 0.96, 0.82);
    cairo_fill(cr);
    double lo = k_region_bands[r], hi = k_region_bands[r + 1];
    for (int i = 0; i < 26; ++i) {
        // Puffs are centred inside the band but not clipped to it, so they spill over the border
        // and soften it.
        double x = d.uniform(0, k_map_w), y = d.uniform(lo, hi), rr = d.uniform(50, 110);
        glow(cr, x, y, rr, {1, 1, 1}, 0.7);
    }
    // The padlock hangs beside the region's sign, on the side away from the road's turn into it.
    double side = ((r - 1) % 2 == 1) ? 1 : -1;
    cairo_save(cr);
    // Region 1 gets x = 368 and region 2 gets 760. The disc of radius 40 then ends 6 units short
    // of the sign's board, which spans 414 to 714.
    upright(cr, 564 + side * 196, lo + 2, 1);
    path_circle(cr, 0, 0, 40);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.5, 0.45);
    cairo_fill(cr);
    icon(cr, Icon::Lock, 0, 0, 72);
    cairo_restore(cr);
}

void flag(cairo_t* cr, Point at) {
    cairo_save(cr);
    // The pole runs from 10 units below the level point to 60 above it, 70 to the right, clear of
    // the point itself.
    upright(cr, at.x + 70, at.y + 10, 1);
    cairo_rectangle(cr, -3, -50, 6, 70);
    set_rgb(cr, hex(0x5a3a1a));
    cairo_fill(cr);
    cairo_move_to(cr, 3, -50);
    cairo_line_to(cr, 44, -38);
    cairo_line_to(cr, 3, -24);
    cairo_close_path(cr);
    fill_outlined(cr, hex(0xff3a3a), {hex(0x7a0a0a), 3});
    cairo_restore(cr);
}

}  // namespace

void map_half(cairo_t* cr, int w, int h, bool upper, int revealed, bool completed) {
    // Map y lands on row (top - y) * h / 2000. The lower half shows y 0 to 2000 and the upper 1998
    // to 3998, so they share a strip 2 units high.
    const double top = upper ? 3998 : 2000;
    cairo_save(cr);
    cairo_scale(cr, static_cast<double>(w) / k_map_w, static_cast<double>(h) / 2000.0);
    cairo_translate(cr, 0, top);
    cairo_scale(cr, 1, -1);

    for (int r = 0; r < k_regions; ++r) {
        const Region& g = k_regions_look[r];
        band_path(cr, r);
        set_vertical(cr, k_region_bands[r], k_region_bands[r + 1],
                     {{0, hex(g.ground2)}, {1, hex(g.ground)}});
        cairo_fill(cr);
        // Soft texture patches.
        Dice d(100 + r);
        // Patches are not clipped. What spills upwards is covered when the next region's ground is
        // painted; what spills downwards stays on the region before.
        for (int i = 0; i < 30; ++i) {
            double x = d.uniform(0, k_map_w),
                   y = d.uniform(k_region_bands[r], k_region_bands[r + 1]);
            glow(cr, x, y, d.uniform(40, 120), lighten(hex(g.ground), 0.25), 0.35);
        }
    }
    // Sea on the coast region's outer edges, snowy mountains at the edges of the frost region.
    cairo_save(cr);
    // The clip keeps the water inside the coast's wavy borders, and the outer restore lifts it
    // before the decorations are drawn.
    band_path(cr, 3);
    cairo_clip(cr);
    for (int side = 0; side < 2; ++side) {
        double x = side ? k_map_w - 120 : 120;
        cairo_save(cr);
        cairo_translate(cr, x, (k_region_bands[3] + k_region_bands[4]) / 2);
        cairo_scale(cr, 1, 2.6);
        path_circle(cr, 0, 0, 130);
        cairo_restore(cr);
        set_rgb(cr, hex(0x2a8ad0));
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Decorations away from the road.
    for (int r = 0; r < k_regions; ++r) {
        Dice d(200 + r);
        int placed = 0;
        // The cap on tries guarantees an end: a region with little free room simply gets fewer
        // than 34 decorations.
        for (int tries = 0; tries < 400 && placed < 34; ++tries) {
            double x = d.uniform(30, k_map_w - 30);
            double y = d.uniform(k_region_bands[r] + 30, k_region_bands[r + 1] - 30);
            // The road's dark edge lies 28 from its middle, which leaves 50 units for the
            // decoration around its centre.
            if (road_distance(x, y) < 78) continue;
            if (std::abs(y - k_region_bands[r]) < 60 && std::abs(x - 564) < 190)
                continue;  // the sign
            decoration(cr, r, d, x, y);
            ++placed;
        }
    }

    // The road: a dark edge, a stone path, a dashed middle.
    cairo_new_path(cr);
    // One path is stroked three times, widest first: widths 56 and 44 leave a dark edge of 6 on
    // either side.
    for (const Point& p : road()) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.5);
    cairo_set_line_width(cr, 56);
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0xf6e2b0));
    cairo_set_line_width(cr, 44);
    cairo_stroke_preserve(cr);
    // Round caps add 3.5 at both ends, so a dash looks 25 long with a gap of 15.
    const double dash[2] = {18, 22};
    cairo_set_dash(cr, dash, 2, 0);
    set_rgb(cr, hex(0xffffff), 0.9);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // Without this reset the outlines of the flags and signs would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    // Indices step by 15 from 14, so region 0 takes point 14 and region 2 point 44. Regions from 3
    // on get no flag.
    if (completed)
        for (int r = 0; r < k_regions; ++r)
            if (r <= revealed && r < 3) flag(cr, level_points()[r * 15 + 14]);
    // revealed is the index of the last open region: 0 veils all but the first, k_regions - 1
    // veils none.
    for (int r = revealed + 1; r < k_regions; ++r) {
        Dice d(300 + r);
        veil(cr, r, d);
    }
    // Each region's sign stands where the road enters it, readable over the fog of a region still
    // to come (the first region needs none: the map starts there).
    for (int r = 1; r < k_regions; ++r) region_sign(cr, r);
    cairo_restore(cr);
}

// region indexes the colour table unchecked, so it must lie in 0 to k_regions - 1. A milestone
// swaps the region's colour for a gold rim.
void medallion(cairo_t* cr, int w, int h, int region, bool milestone) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 4;
    Rgb c = hex(k_regions_look[region].ground2);
    Rgb rim = milestone ? hex(0xffc21a) : darken(c, 0.15);
    if (milestone) {
        // Drawn before the disc so that just the tips show. In a 100 by 100 picture r is 46 and
        // the tips reach 50, the picture's edge.
        path_star(cr, cx, cy, r + 4, 10, 0.82);
        set_rgb(cr, hex(0xb06a00));
        cairo_fill(cr);
    }
    disc_shadow(cr, cx, cy, r, 3, 0.35);
    path_circle(cr, cx, cy, r);
    set_rgb(cr, darken(rim, 0.5));
    cairo_fill(cr);
    path_circle(cr, cx, cy, r - 3);
    set_vertical(cr, cy - r, cy + r, {{0, lighten(rim, 0.5)}, {1, rim}});
    cairo_fill(cr);
    // Light centre: the level number is written on it in purple.
    path_circle(cr, cx, cy, r * 0.7);
    set_radial(cr, cx, cy - r * 0.3, 0, cx, cy, r * 0.7, {{0, hex(0xffffff)}, {1, hex(0xf0eaff)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, darken(rim, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.8, cy - r * 0.95, r * 1.6, r * 1.1, 0.45);
}

void level_ring(cairo_t* cr, int w, int h) {
    // A soft halo round the medallion; the middle stays clear.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    // The glow starts at 0.72 r and peaks at about 0.82 r; both end stops are transparent, so
    // neither edge is hard.
    set_radial(cr, cx, cy, r * 0.72, cx, cy, r,
               {{0, {1, 1, 0.85}, 0}, {0.35, {1, 1, 0.85}, 0.8}, {1, {1, 0.9, 0.4}, 0}});
    path_circle(cr, cx, cy, r);
    cairo_fill(cr);
}

void star_ribbon(cairo_t* cr, int w, int h, int stars) {
    path_rounded_rect(cr, 1, 3, w - 2, h - 6, (h - 6) / 2.0);
    cairo_set_source_rgba(cr, 0.16, 0.06, 0.3, 0.75);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        double x = w / 2.0 + (i - 1) * 27, y = h / 2.0 - (i == 1 ? 2 : 0);
        // Earned stars fill from the left; 0 leaves three empty and 3 or more fills them all.
        star(cr, x, y, 13, i < stars);
    }
}

void new_area(cairo_t* cr, int w, int h) {
    for (int i = 0; i < 7; ++i) {
        // Even sparkles sit near the bottom and odd ones near the top; the ribbon is drawn last
        // and lies over them.
        double x = w * (0.06 + 0.147 * i), y = (i % 2) ? h * 0.12 : h * 0.88;
        path_star(cr, x, y, 12, 4, 0.3);
        cairo_set_source_rgb(cr, 1, 1, 0.8);
        cairo_fill(cr);
    }
    ribbon_at(cr, 10, h * 0.18, w - 20, static_cast<int>(h * 0.66), "NEW AREA!", Tone::Green);
}

void player_marker(cairo_t* cr, int w, int h) {
    // A pin whose tip points down at the level below it.
    double cx = w / 2.0, r = w / 2.0 - 4, cy = r + 3;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, h - 2);
    // The second control point is straight below the arc's start, so the side runs into the round
    // head without a kink.
    cairo_curve_to(cr, cx - r * 0.4, h - 22, cx - r, cy + r * 0.7, cx - r, cy);
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    cairo_curve_to(cr, cx + r, cy + r * 0.7, cx + r * 0.4, h - 22, cx, h - 2);
    cairo_close_path(cr);
    set_rgb(cr, hex(0x5a0a2a));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    set_radial(cr, cx - r * 0.3, cy - r * 0.4, 0, cx, cy, r * 1.3,
               {{0, hex(0xff9ad8)}, {1, hex(0xe0207a)}});
    cairo_fill(cr);
    path_circle(cr, cx, cy, r * 0.58);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
    star(cr, cx, cy, r * 0.48, true);
}

}  // namespace assetgen::art
