// Screen art: the in-level background and HUD, result panels, the level-start panel, the lives
// page and the shop. Where the code draws a number on a picture, the picture leaves a field for
// it at that spot (the offsets are noted at each function).
#include <cmath>

#include "art.h"

namespace assetgen::art {

namespace {

const Rgb k_caption = hex(0xfff0b0);

// A small caption in warm white, right-aligned so that the value drawn by the code follows it.
void label(cairo_t* cr, const std::string& text, double right, double y, double size) {
    TextStyle s;
    s.size = size;
    s.top = k_caption;
    s.bottom = hex(0xffd070);
    s.outline = hex(0x2a1440);
    s.outline_width = size * 0.1;
    s.max_width = 0;
    draw_text(cr, text, right, y, s, Align::Right);
}

void field(cairo_t* cr, double x, double y, double w, double h) { plate(cr, x, y, w, h, 0.5); }

// A dark cushion under content drawn on the cream panels, so white numbers keep their contrast.
void cushion(cairo_t* cr, double x, double y, double w, double h, double r) {
    path_rounded_rect(cr, x, y + 3, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    path_rounded_rect(cr, x, y, w, h, r);
    set_vertical(cr, y, y + h, {{0, hex(0x5a2a9a)}, {1, hex(0x3a1470)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xffd23a), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// In-level screen. The board fills x 24..744, y 197..917 (rows 363..1083 of the picture); the
// bottom bar is the last 170 rows (the hidden bottom anchor borrows them).

void game_background(cairo_t* cr, int w, int h) {
    set_vertical(cr, 0, h, {{0, hex(0x3a1a7a)}, {0.45, hex(0x2a4ab0)}, {1, hex(0x17819a)}});
    cairo_paint(cr);
    Dice dice(5);
    for (int i = 0; i < 40; ++i) {
        double x = dice.uniform(0, w), y = dice.uniform(0, h), r = dice.uniform(10, 60);
        glow(cr, x, y, r, dice.below(2) ? hex(0xa0c8ff) : hex(0xffb0ff), dice.uniform(0.08, 0.22));
    }
    for (int i = 0; i < 60; ++i) {
        path_star(cr, dice.uniform(0, w), dice.uniform(0, h), dice.uniform(2, 5), 4, 0.35);
        cairo_set_source_rgba(cr, 1, 1, 1, dice.uniform(0.3, 0.8));
        cairo_fill(cr);
    }
    // The board's well, a little larger than the 720 x 720 board.
    soft_shadow(cr, 14, 353, w - 28, 740, 22, 10, 0.4);
    path_rounded_rect(cr, 14, 353, w - 28, 740, 22);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.18, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.75, 0.8, 1, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Bottom bar.
    double top = h - 170;
    path_rounded_rect(cr, -20, top + 4, w + 40, 200, 36);
    set_vertical(cr, top, h, {{0, hex(0x6a34c8)}, {1, hex(0x2a0e60)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xffd23a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Top bar, one per mode. The picture is centred on the top anchor shifted by (-6, 0), (-20, 0)
// and (0, 0) for modes 0, 1, 2, so screen x = picture x + shift and screen y = 1280 - row.
void hud_panel(cairo_t* cr, int w, int h, int mode) {
    const double shift = mode == 0 ? -6 : (mode == 1 ? -20 : 0);
    auto col = [&](double screen_x) { return screen_x - shift; };
    auto row = [](double screen_y) { return 1280 - screen_y; };

    path_rounded_rect(cr, -30, -40, w + 60, h + 30, 40);
    set_vertical(cr, 0, h, {{0, hex(0x7a3ad8)}, {1, hex(0x3a1280)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xffd23a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    gloss(cr, 0, -10, w, 120, 0.18);

    // The info column on the left: captions, then the fields where the code writes the values.
    double value_x = mode == 1 ? 124 : 144;
    struct Row {
        const char* caption;
        double y;
    };
    Row rows[4] = {};
    int n = 0;
    if (mode == 0)
        rows[n++] = {"LEVEL", 1178}, rows[n++] = {"TARGET", 1134}, rows[n++] = {"TIME", 1080},
        rows[n++] = {"SCORE", 1031};
    if (mode == 1)
        rows[n++] = {"LEVEL", 1178}, rows[n++] = {"ICE", 1131}, rows[n++] = {"TIME", 1080},
        rows[n++] = {"SCORE", 1030};
    if (mode == 2)
        rows[n++] = {"LEVEL", 1173}, rows[n++] = {"SCORE", 1129}, rows[n++] = {"MOVES", 1080};
    double top = row(rows[0].y) - 26, bottom = row(mode == 2 ? 1045 : rows[n - 1].y) + 26;
    // The goal pictures of a drop-items level (51 wide about x 49, as high as the box's last
    // row) stand inside the box, clear of its rounded lower corner.
    const double left = mode == 2 ? 18 : 28;
    if (mode == 2) bottom += 10;
    path_rounded_rect(cr, col(left), top, col(410) - col(left), bottom - top, 22);
    cairo_set_source_rgba(cr, 0.08, 0.02, 0.2, 0.45);
    cairo_fill(cr);
    for (int i = 0; i < n; ++i) {
        field(cr, col(value_x - 8), row(rows[i].y) - 18, 410 - (value_x - 8) - 8, 36);
        label(cr, rows[i].caption, col(value_x - 14), row(rows[i].y), 20);
    }
    if (mode == 1) icon(cr, Icon::IceBlock, col(value_x + 230), row(1131), 30);
    if (mode == 2) {
        // Two goal slots: the code puts the item pictures at x 49 and 160 and their counts after
        // them.
        field(cr, col(21), row(1045) - 20, 109, 40);
        field(cr, col(131), row(1045) - 20, 110, 40);
    }
    // A seat for the booster tray and the wallet on the right.
    path_rounded_rect(cr, col(416), row(1272), col(744) - col(416), row(990) - row(1272), 24);
    cairo_set_source_rgba(cr, 0.08, 0.02, 0.2, 0.3);
    cairo_fill(cr);
}

void wallet_plate(cairo_t* cr, int w, int h, Icon which, bool number_centred, bool solid) {
    // The number is drawn centred (or right of the middle): the icon keeps to the left end.
    double icon_size = number_centred && w < 140 ? h * 0.68 : h * 0.95;
    const double x = icon_size * 0.35, y = h * 0.12, pw = w - icon_size * 0.35 - 2, ph = h * 0.76;
    if (solid) {
        // Over a light, busy picture (the map) the see-through plate would wash out: an opaque
        // ground in the top bar's purple gives it the look the in-level wallet has there.
        path_rounded_rect(cr, x, y, pw, ph, ph / 2);
        set_rgb(cr, hex(0x512fa3));
        cairo_fill(cr);
    }
    plate(cr, x, y, pw, ph, 0.6);
    icon(cr, which, icon_size * 0.5 + 1, h / 2.0, icon_size);
}

void star_bar(cairo_t* cr, int w, int h) {
    plate(cr, 2, h * 0.2, w - 4, h * 0.6, 0.55);
    path_rounded_rect(cr, 8, h * 0.38, w - 16, h * 0.24, h * 0.12);
    set_linear(cr, 8, 0, w - 8, 0,
               {{0, hex(0x4ad36a), 0.8}, {0.5, hex(0xffd23a), 0.8}, {1, hex(0xff7a3a), 0.8}});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        double x = w / 2.0 + (i - 1) * 84;
        path_circle(cr, x, h / 2.0, h * 0.46);
        fill_outlined(cr, hex(0x2a1060), {hex(0xffd23a), 2.5});
        star(cr, x, h / 2.0, h * 0.38, false);
    }
}

void booster_tray(cairo_t* cr, int w, int h) {
    path_rounded_rect(cr, 2, 2, w - 4, h - 4, 26);
    cairo_set_source_rgba(cr, 0.1, 0.03, 0.25, 0.55);
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xc090ff), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Wells under the six buttons (108 apart across, 110 apart down, about the tray's centre).
    for (int i = 0; i < 6; ++i) {
        double x = w / 2.0 + (i % 3 - 1) * 108, y = h / 2.0 + (i < 3 ? -55 : 55);
        path_circle(cr, x, y, 48);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
    }
}

void booster_button(cairo_t* cr, int w, int h, int k) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 2;
    disc_shadow(cr, cx, cy, r, 2, 0.35);
    path_circle(cr, cx, cy, r);
    set_vertical(cr, cy - r, cy + r, {{0, hex(0xfff0a0)}, {1, hex(0xd08000)}});
    cairo_fill(cr);
    path_circle(cr, cx, cy, r - 5);
    set_radial(cr, cx - r * 0.3, cy - r * 0.4, 0, cx, cy, r,
               {{0, hex(0x8a7aff)}, {1, hex(0x2a1a80)}});
    cairo_fill(cr);
    booster_icon(cr, k, cx, cy, r * 1.3);
    gloss(cr, cx - r * 0.8, cy - r * 0.92, r * 1.6, r * 1.2, 0.35);
}

// A plate saying LEVEL, with the field for the number `field_x` right of the middle.
void level_plate(cairo_t* cr, int w, int h, double field_x) {
    cushion(cr, 2, 2, w - 4, h - 8, (h - 8) / 2.0);
    double fx = w / 2.0 + field_x;
    field(cr, fx - 62, 10, std::min(124.0, w - 8 - (fx - 62)), h - 24);
    headline(cr, "LEVEL", (fx - 62) / 2.0 + 6, (h - 6) / 2.0, h * 0.46, fx - 90);
}

// Statistics of a won level; the code writes the values from x + 50 on rows +95, +37, -45 and
// the gold and jewels from (-75, -95) and (125, -95), all relative to the centre, y up.
void won_stats(cairo_t* cr, int w, int h, bool moves) {
    cushion(cr, 2, 2, w - 4, h - 6, 28);
    double cx = w / 2.0, cy = h / 2.0;
    // What the level took, not what was left (the level's counter counts down).
    const char* first = moves ? "MOVES USED" : "TIME USED";
    const char* names[3] = {first, "SCORE", "BEST"};
    const double dy[3] = {95, 37, -45};
    for (int i = 0; i < 3; ++i) {
        label(cr, names[i], cx + 38, cy - dy[i], 28);
        field(cr, cx + 42, cy - dy[i] - 21, w / 2.0 - 54, 42);
    }
    cairo_move_to(cr, 24, cy + 70);
    cairo_line_to(cr, w - 24, cy + 70);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    icon(cr, Icon::Coin, cx - 75 - 26, cy + 95, 42);
    icon(cr, Icon::Gem, cx + 125 - 26, cy + 95, 42);
}

void star_slots(cairo_t* cr, int w, int h) {
    // Slots for stars at (-130, -5), (0, +10), (+130, -5) from the centre (y up).
    cushion(cr, 10, h * 0.22, w - 20, h * 0.62, h * 0.31);
    const Point at[3] = {{-130, -5}, {0, 10}, {130, -5}};
    for (Point p : at) star(cr, w / 2.0 + p.x, h / 2.0 - p.y, 46, false);
}

void big_star(cairo_t* cr, int w, int h) {
    glow(cr, w / 2.0, h / 2.0, w / 2.0, hex(0xfff0a0), 0.5);
    star(cr, w / 2.0, h / 2.0, w * 0.46, true);
}

void padlock(cairo_t* cr, int w, int h) {
    // The shackle's top is the swing pivot (anchor 0.5, 0.9): it starts right at the top.
    double cx = w / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, cx, 18, 12, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 12, 28);
    cairo_move_to(cr, cx - 12, 18);
    cairo_line_to(cr, cx - 12, 28);
    stroke_edged(cr, {hex(0x2a2a38), 9}, {hex(0xd0d4e0), 4.5});
    path_rounded_rect(cr, 3, 26, w - 6, h - 29, 8);
    set_rgb(cr, hex(0x6a3a00));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    set_vertical(cr, 26, h, {{0, hex(0xffe680)}, {1, hex(0xe08a00)}});
    cairo_fill(cr);
    path_circle(cr, cx, 39, 4.5);
    set_rgb(cr, hex(0x4a2800));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 2, 40, 4, 10);
    cairo_fill(cr);
}

void offer_title(cairo_t* cr, int w, int h, bool moves) {
    headline(cr, moves ? "OUT OF MOVES!" : "OUT OF TIME!", w / 2.0, 44, 50, w - 20);
    glow(cr, w / 2.0, 168, 100, hex(0xfff0a0), 0.7);
    if (moves) {
        cushion(cr, w / 2.0 - 80, 98, 160, 140, 40);
        icon(cr, Icon::Moves, w / 2.0, 168, 150);
    } else {
        icon(cr, Icon::Clock, w / 2.0, 168, 150);
    }
    paragraph(cr, "Keep playing?", w / 2.0, h - 28, w - 40, 28, hex(0x5a2a8a));
}

// A button with its caption on the left and a field for the price drawn by the code at
// `price_x` from the middle, with the currency after it.
void price_button(cairo_t* cr, int w, int h, const std::string& text, double price_x, Icon currency,
                  Tone tone) {
    button_body(cr, 2, 2, w - 4, h - 4, tone);
    double px = w / 2.0 + price_x, cy = (h - 12) / 2.0 + 2;
    field(cr, px - 44, cy - h * 0.22, 88, h * 0.44);
    icon(cr, currency, px + 44 + h * 0.18, cy, h * 0.42);
    caption(cr, text, (px - 44) / 2.0 + 8, cy, h * 0.3, Align::Centre, px - 44 - 34);
}

// Skip the level: caption on top, the price written by the code at (+25, -27) with a jewel
// left of it.
void skip_button(cairo_t* cr, int w, int h) {
    button_body(cr, 2, 2, w - 4, h - 4, Tone::Purple);
    caption(cr, "SKIP LEVEL", w / 2.0, h * 0.3, h * 0.25, Align::Centre, w - 60);
    double px = w / 2.0 + 25, py = h / 2.0 + 27;
    field(cr, px - 40, py - 19, 90, 38);
    icon(cr, Icon::Gem, px - 62, py, 40);
}

void sad_jewel(cairo_t* cr, int w, int h, int variant) {
    // A cracked jewel with a sad face; the hidden twin leans the other way.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0 + 6);
    cairo_rotate(cr, variant ? 0.12 : -0.12);
    double r = std::min(w, h) * 0.42;
    cairo_translate(cr, -r, -r);
    Picture face(static_cast<int>(2 * r), static_cast<int>(2 * r));
    {
        Pen p(face);
        piece(p, face.width(), face.height(), 3, 0);
    }
    paint_picture(cr, face, 0, 0);
    double cx = r, cy = r;
    cairo_move_to(cr, cx + r * 0.1, cy - r * 0.85);
    cairo_line_to(cr, cx - r * 0.12, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.14, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.04, cy + r * 0.05);
    set_rgb(cr, hex(0x0a1a4a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        path_circle(cr, cx + s * r * 0.3, cy + r * 0.12, r * 0.1);
        set_rgb(cr, hex(0x0a1030));
        cairo_fill(cr);
        cairo_move_to(cr, cx + s * r * 0.44, cy - r * 0.08);
        cairo_line_to(cr, cx + s * r * 0.18, cy - r * 0.02);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.62, r * 0.22, M_PI * 1.15, M_PI * 1.85);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A tear.
    double tx = cx + (variant ? -1 : 1) * r * 0.34, ty = cy + r * 0.3;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + 8, ty + 12, tx + 6, ty + 20, tx, ty + 20);
    cairo_curve_to(cr, tx - 6, ty + 20, tx - 8, ty + 12, tx, ty);
    set_rgb(cr, hex(0xbff0ff));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Level-start overlay, centred on the panel: the code writes the level number at (+80, +274),
// target (+55, +94), best (+55, +23), and puts the booster icons at (-35..185, -125).
void start_overlay(cairo_t* cr, int w, int h, int mode) {
    double cx = w / 2.0, cy = h / 2.0;
    auto at = [&](double dx, double dy) { return Point{cx + dx, cy - dy}; };
    Point lv = at(80, 274);
    headline(cr, "LEVEL", lv.x - 14 - 75, lv.y, 40, 170);
    const char* goal = mode == 0 ? "TARGET" : (mode == 1 ? "ICE" : "ITEMS");
    Point tg = at(55, 94), best = at(55, 23);
    label(cr, goal, tg.x - 14, tg.y, 30);
    label(cr, "BEST", best.x - 14, best.y, 30);
    path_rounded_rect(cr, tg.x - 6, tg.y - 24, w - 24 - (tg.x - 6), 48, 24);
    path_rounded_rect(cr, best.x - 6, best.y - 24, w - 24 - (best.x - 6), 48, 24);
    cairo_set_source_rgba(cr, 0.25, 0.08, 0.45, 0.85);
    cairo_fill(cr);
    // The code writes what to do and the budget on the cushion (at (0, -39)).
    cushion(cr, 20, cy + 14, w - 40, 50, 25);
    Point bo = at(-85, -125);
    label(cr, "BOOSTERS", bo.x, bo.y, 24);
}

void stock_badge(cairo_t* cr, int w, int h) {
    // Light, so that the panel's black stock number reads on the booster's dark rim.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 2;
    disc_shadow(cr, cx, cy, r, 2, 0.3);
    path_circle(cr, cx, cy, r);
    fill_outlined(cr, hex(0xfff4dc), {hex(0xd08a2a), 3});
}

void booster_tile(cairo_t* cr, int w, int h, int k) {
    // The name on top, the icon below it: a locked tile's padlock (+30, -10 from the centre)
    // hangs over the icon, never over the name. The stock's badge (+49, -23) is a picture of its
    // own, shown with the number.
    cushion(cr, 4, 4, w - 8, h - 8, 24);
    caption(cr, booster_title(k), w / 2.0, h * 0.15, 19, Align::Centre, w - 20);
    glow(cr, w / 2.0, h * 0.58, w * 0.38, hex(0x9a7aff), 0.6);
    booster_icon(cr, k, w / 2.0, h * 0.58, w * 0.52);
}

void stock_disc(cairo_t* cr, int w, int h) {
    path_circle(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 2);
    fill_outlined(cr, hex(0xe0302e), {hex(0xffffff), 3});
}

void lives_panel(cairo_t* cr, int w, int h) {
    panel(cr, w, h);
    double cx = w / 2.0, cy = h / 2.0;
    ribbon_at(cr, cx - 220, 40, 440, 120, "NO LIVES LEFT", Tone::Red);
    // A broken heart.
    double hy = cy - 175;
    glow(cr, cx, hy, 130, hex(0xffc0c8), 0.7);
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_translate(cr, (side ? 10 : -10), 0);
        cairo_new_path(cr);
        const double crackx[6] = {0, -12, 10, -8, 12, 0};
        const double cracky[6] = {-60, -30, -5, 20, 45, 82};
        double edge = side ? w + 1.0 : -1.0;
        cairo_move_to(cr, edge, 0);
        for (int i = 0; i < 6; ++i) cairo_line_to(cr, cx + crackx[i], hy + cracky[i]);
        cairo_line_to(cr, edge, h);
        cairo_close_path(cr);
        cairo_clip(cr);
        icon(cr, Icon::Heart, cx, hy, 220);
        cairo_restore(cr);
    }
    paragraph(cr, "Next life in", cx, cy - 40, w - 120, 36, hex(0x5a2a8a));
    paragraph(cr, "A life comes back every 5 minutes.", cx, cy + 150, w - 120, 24, hex(0x7a4a3a));
}

void countdown_plate(cairo_t* cr, int w, int h) {
    cushion(cr, 2, 4, w - 4, h - 10, (h - 10) / 2.0);
    field(cr, h * 0.75, 14, w - h * 0.75 - 18, h - 30);
    icon(cr, Icon::Clock, h * 0.45, h / 2.0 - 2, h * 0.8);
}

void life_slot(cairo_t* cr, int w, int h, bool full) {
    const double cx = w / 2.0, cy = h / 2.0, s = std::min(w, h) * 0.95;
    if (full) return icon(cr, Icon::Heart, cx, cy, s);
    // A life not in stock: the heart's outline over a dark hollow.
    path_heart(cr, cx, cy, s * 0.8);
    cairo_set_source_rgba(cr, 0.1, 0.02, 0.2, 0.45);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.7, 0.78, 0.75);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void shop_header(cairo_t* cr, int w, int h, int k) {
    cushion(cr, 4, 4, w - 8, h - 8, 30);
    if (k < 0) {
        // The code draws the player's lives in the middle row: a heart for each in stock, a
        // hollow one for each still to come back.
        headline(cr, "LIVES", w / 2.0, 44, 46, w - 40);
        caption(cr, "More lives, more tries!", w / 2.0, 196, 26, Align::Centre, w - 40);
        return;
    }
    headline(cr, booster_title(k), w / 2.0, 42, 40, w - 40);
    glow(cr, 96, 140, 80, hex(0x9a7aff), 0.7);
    booster_icon(cr, k, 96, 140, 130);
    TextStyle s;
    paragraph(cr, booster_line(k), 320, 112, w - 200, 25, hex(0xfff6e0));
}

void buy_bar(cairo_t* cr, int w, int h, Icon item, Icon currency, double amount_x, double price_x) {
    // Amount written at `amount_x`, price at `price_x` (both from the middle), BUY at the right.
    double cy = h / 2.0;
    path_rounded_rect(cr, 2, 6, w - 4, h - 10, 24);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
    path_rounded_rect(cr, 2, 2, w - 4, h - 10, 24);
    set_vertical(cr, 0, h, {{0, hex(0xffffff)}, {1, hex(0xffe6b8)}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xd08a2a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    double ax = w / 2.0 + amount_x, px = w / 2.0 + price_x, y = cy - 4;
    cushion(cr, ax - 46, y - 24, 92, 48, 24);
    icon(cr, item, (ax + 46 + px - 44) / 2.0, y, 52);
    cushion(cr, px - 46, y - 24, 92, 48, 24);
    icon(cr, currency, px + 68, y, 44);
    button_body(cr, w - 118, y - 34, 108, 70, Tone::Green);
    caption(cr, "BUY", w - 64, y - 4, 26);
}

void unlock_offer(cairo_t* cr, int w, int h) {
    // The code puts the booster's icon in the middle (80 wide) and its name 60 below it.
    headline(cr, "UNLOCK NOW?", w / 2.0, 34, 40, w - 20);
    glow(cr, w / 2.0, h / 2.0, 62, hex(0xfff0a0), 0.8);
    icon(cr, Icon::LockOpen, w / 2.0 + 74, h / 2.0 + 14, 48);
    paragraph(cr, "Use it before its level", w / 2.0, h - 12, w - 20, 20, hex(0x5a2a8a));
}

void new_booster(cairo_t* cr, int w, int h) {
    // The code puts the booster's icon at the centre: rays and a slot frame it.
    double cx = w / 2.0, cy = h / 2.0;
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, 120, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    set_radial(cr, cx, cy, 20, cx, cy, 120, {{0, hex(0xffe060), 0.9}, {1, hex(0xffe060), 0}});
    cairo_fill(cr);
    glow(cr, cx, cy, 80, {1, 1, 1}, 0.9);
    path_circle(cr, cx, cy, 60);
    set_rgb(cr, hex(0xffd23a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    headline(cr, "NEW BOOSTER!", cx, 40, 46, w - 20);
    paragraph(cr, "It is waiting for you in the shop", cx, h - 30, w - 20, 22, hex(0x5a2a8a));
}

// ---------------------------------------------------------------------------------------------
// The reshuffle wheel and the plates that keep texts readable over the level.

void wheel_face(cairo_t* cr, int w, int h) {
    // The digits turn on the face between 90 and 170 from the middle (anchored 1.2 of their
    // height below them); the gold rim lies outside them, the shuffle's arrows in the hub.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 4;
    disc_shadow(cr, cx, cy, r, 4, 0.4);
    path_circle(cr, cx, cy, r);
    set_vertical(cr, cy - r, cy + r, {{0, hex(0xfff0a0)}, {1, hex(0xd08000)}});
    cairo_fill(cr);
    const double face = r - 14;
    path_circle(cr, cx, cy, face);
    set_radial(cr, cx - face * 0.3, cy - face * 0.4, 0, cx, cy, face,
               {{0, hex(0x6a4ad0)}, {0.7, hex(0x3a1a8a)}, {1, hex(0x2a0e6a)}});
    cairo_fill(cr);
    // A ring the digits stand on.
    path_circle(cr, cx, cy, 128);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_set_line_width(cr, 80);
    cairo_stroke(cr);
    path_circle(cr, cx, cy, 78);
    fill_outlined(cr, hex(0x2a1060), {hex(0xffd23a), 4});
    booster_icon(cr, 5, cx, cy, 120);
    gloss(cr, cx - r * 0.7, cy - r * 0.95, r * 1.4, r * 0.8, 0.2);
}

void text_plate(cairo_t* cr, int w, int h) {
    // Dark and soft-edged: stretched to the text it lies under.
    const double r = std::min(w, h) * 0.45;
    path_rounded_rect(cr, 2, 2, w - 4, h - 4, r);
    cairo_set_source_rgba(cr, 0.1, 0.03, 0.24, 0.82);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.82, 0.23, 0.7);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

}  // namespace assetgen::art
