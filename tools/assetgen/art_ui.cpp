// Shared look of every screen: candy buttons, panels, plates, ribbons, stars and icons.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"

namespace assetgen::art {

// Draws interface parts with cairo onto the caller's context, at positions and sizes the caller
// gives. Buttons and ribbons take one base colour from a tone and derive rim, lip and face from it
// by darkening and lightening, painted back to front. Captions, headlines and paragraphs fill a
// TextStyle and pass it to draw_text. The icon and booster_icon functions pick a picture by
// enumerator or index and scale it from a single size, while panel and dialog_piece share one page
// painter. Path, source colour and line settings live in the context, so each step must set its
// path before it fills or strokes.
Rgb tone_colour(Tone tone) {
    switch (tone) {
        case Tone::Green: return hex(0x45c52a);
        case Tone::Orange: return hex(0xff9418);
        case Tone::Blue: return hex(0x2f8cff);
        case Tone::Red: return hex(0xee3b3b);
        case Tone::Purple: return hex(0x9a4cff);
        case Tone::Gold: return hex(0xffc21a);
        case Tone::Teal: return hex(0x18c2b8);
        case Tone::Grey: return hex(0x8d8d9c);
    }
    // Reached when the value matches none of the cases. With no default label, a compiler can warn
    // when a new tone is added without a colour.
    return {};
}

const Rgb k_ink = hex(0x2a1440);  // outline colour of captions and icons

// Outline and shadow scale with the text size, so captions keep the same weight at any size: size
// 40 gets an outline of 3.6 and a shadow of 2.8. The floor of 1.5 takes over below a size of about
// 16.7, where the outline would get too thin to see.
void caption(cairo_t* cr, const std::string& text, double x, double y, double size, Align align,
             double max_width) {
    TextStyle s;
    s.size = size;
    s.top = hex(0xffffff);
    s.bottom = hex(0xf1ecff);
    s.outline = k_ink;
    s.outline_width = std::max(1.5, size * 0.09);
    s.shadow = size * 0.07;
    s.max_width = max_width;
    draw_text(cr, text, x, y, s, align);
}

// Works like caption, but the caller picks the two fill colours, the outline is brown and a little
// heavier, and x is the centre of the text. The outline floor of 2 applies below size 20.
void headline(cairo_t* cr, const std::string& text, double x, double y, double size,
              double max_width, Rgb top, Rgb bottom) {
    TextStyle s;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outline = hex(0x4a1a08);
    s.outline_width = std::max(2.0, size * 0.1);
    s.shadow = size * 0.08;
    s.max_width = max_width;
    draw_text(cr, text, x, y, s, Align::Centre);
}

// Wraps greedily: words are gathered character by character and added to the line while it still
// fits the width. Returns the y where a further line would go, so a caller can stack blocks of
// text. Empty text draws nothing and returns y unchanged.
double paragraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                 double size, Rgb colour, Align align) {
    TextStyle s;
    s.face = Face::Bold;
    s.size = size;
    s.top = s.bottom = colour;
    std::vector<std::string> lines;
    std::string line, word;
    auto flush_word = [&] {
        // Runs of spaces, and spaces next to a line break, arrive here with no word, so they
        // collapse instead of adding blanks.
        if (word.empty()) return;
        std::string trial = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than the whole width stand on a line of its
        // own. Without it, an empty line would be pushed ahead of that word.
        if (!line.empty() && text_width(cr, trial, s) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') flush_word();
        else if (c == '\n') {
            flush_word();
            // Pushed even when empty, so two breaks in a row leave a blank line: "A\n\nB" gives
            // three lines.
            lines.push_back(line);
            line.clear();
        } else word += c;
    }
    // The last word has no space or break after it, so it has to be flushed by hand.
    flush_word();
    // Text that ends in a line break has already pushed its last line, so it gains no blank one
    // here.
    if (!line.empty()) lines.push_back(line);
    for (const std::string& l : lines) {
        draw_text(cr, l, x, y, s, align);
        // Line pitch is 1.25 times the size: at size 20, three lines move y down by 75.
        y += size * 1.25;
    }
    return y;
}

// ---------------------------------------------------------------------------------------------

void button_body(cairo_t* cr, double x, double y, double w, double h, Tone tone) {
    Rgb c = tone_colour(tone);
    // Half the height as radius turns the ends into half circles. The inner layers take their
    // inset of 3 off this radius, so their ends stay parallel to the rim.
    double r = h / 2;
    // Shadow, dark rim, raised body with a darker lip at the bottom, then the gloss.
    path_rounded_rect(cr, x + 1, y + 4, w - 2, h - 4, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    path_rounded_rect(cr, x, y, w, h - 3, r);
    set_rgb(cr, darken(c, 0.5));
    cairo_fill(cr);
    path_rounded_rect(cr, x + 3, y + 3, w - 6, h - 9, r - 3);
    set_rgb(cr, darken(c, 0.22));
    cairo_fill(cr);
    // Same top and sides as the layer before it but 4 units shorter, which leaves the lip showing
    // below. For h = 80 the rim ends at y + 77, the lip at y + 74 and the face at y + 70.
    path_rounded_rect(cr, x + 3, y + 3, w - 6, h - 13, r - 3);
    set_vertical(cr, y, y + h - 10, {{0, lighten(c, 0.35)}, {0.55, c}, {1, darken(c, 0.08)}});
    cairo_fill(cr);
    // Gloss across the upper half, inset from the ends.
    path_rounded_rect(cr, x + r * 0.55, y + 6, w - r * 1.1, (h - 13) * 0.42, (h - 13) * 0.21);
    // The gradient covers exactly the height of the gloss band. If one changes, change the other,
    // or the fade no longer ends at the band's lower edge.
    set_vertical(cr, y + 6, y + 6 + (h - 13) * 0.42, {{0, {1, 1, 1}, 0.6}, {1, {1, 1, 1}, 0.08}});
    cairo_fill(cr);
}

// The body keeps a margin of 2 on each side. The text sits at h / 2 - 4, near the middle of the
// raised face and not of the whole button: for h = 80 that is 36, with the face centred on 36.5.
// The width limit of w - 0.7h keeps long text off the rounded ends, so 300 by 80 allows 244.
void button(cairo_t* cr, int w, int h, const std::string& text, Tone tone) {
    button_body(cr, 2, 2, w - 4, h - 4, tone);
    caption(cr, text, w / 2.0, (h - 12) / 2.0 + 2, h * 0.4, Align::Centre, w - h * 0.7);
}

void round_button(cairo_t* cr, int w, int h, Icon which, Tone tone) {
    Rgb c = tone_colour(tone);
    // The smaller side sets the radius, so the button stays round in an oblong picture. The centre
    // is raised by 1 and 3 units are kept free around the disc, which leaves room for the shadow.
    double cx = w / 2.0, r = std::min(w, h) / 2.0 - 3, cy = h / 2.0 - 1;
    disc_shadow(cr, cx, cy, r, 3, 0.3);
    path_circle(cr, cx, cy, r);
    set_rgb(cr, darken(c, 0.5));
    cairo_fill(cr);
    path_circle(cr, cx, cy, r - 3);
    set_rgb(cr, darken(c, 0.22));
    cairo_fill(cr);
    // Moving the face up by 2 hides the darker disc at the top and leaves a lip of 3.5 units at
    // the bottom, the round counterpart of the lip in button_body.
    path_circle(cr, cx, cy - 2, r - 4.5);
    set_radial(cr, cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy, r,
               {{0, lighten(c, 0.45)}, {0.6, c}, {1, darken(c, 0.1)}});
    cairo_fill(cr);
    path_ellipse(cr, cx, cy - r * 0.42, r * 0.62, r * 0.36);
    // The gloss reaches zero alpha at the centre line, so it melts into the face without a lower
    // edge.
    set_vertical(cr, cy - r * 0.8, cy, {{0, {1, 1, 1}, 0.55}, {1, {1, 1, 1}, 0.0}});
    cairo_fill(cr);
    icon(cr, which, cx, cy - 1, r * 1.3);
}

// ---------------------------------------------------------------------------------------------
// Icons. White glyphs get a dark outline so they read on any button colour; objects (heart,
// coin, gem ...) carry their own colours.

namespace {

void finish_glyph(cairo_t* cr, double size) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_rgb(cr, k_ink, 0.55);
    cairo_set_line_width(cr, size * 0.08);
    // The preserving form keeps the path for the fill below; a plain stroke would clear it and the
    // white would be lost.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// For glyphs made of open lines. The ink line is wider than the white one by 0.08 of the size, so
// 0.04 shows on each side: at size 100 a white line of 14 lies on ink 22 wide.
void stroke_glyph(cairo_t* cr, double size, double width) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke_edged(cr, {k_ink, width + size * 0.08, 0.55}, {{1, 1, 1}, width});
}

// Takes s as the diameter. Each disc covers the middle of the one before, so the first survives as
// a rim one tenth of the radius wide.
void coin(cairo_t* cr, double cx, double cy, double s) {
    double r = s / 2;
    path_circle(cr, cx, cy, r);
    set_rgb(cr, hex(0x9a5a00));
    cairo_fill(cr);
    path_circle(cr, cx, cy, r * 0.9);
    // The inner circle of the gradient is shifted up and left, which puts the light there. Its
    // outer circle is the full radius while the disc is 0.9 of it, so the darkest stop is not
    // quite reached.
    set_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r,
               {{0, hex(0xfff3a0)}, {0.6, hex(0xffc61e)}, {1, hex(0xe08a00)}});
    cairo_fill(cr);
    path_circle(cr, cx, cy, r * 0.66);
    set_rgb(cr, hex(0xd98200), 0.8);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    path_star(cr, cx, cy, r * 0.45, 5, 0.45);
    fill_outlined(cr, hex(0xfff0a0), {hex(0xc87400), r * 0.06});
}

void gem(cairo_t* cr, double cx, double cy, double s) {
    // A brilliant seen from the side: flat table, crown facets, pointed pavilion.
    double w = s * 0.95, h = s * 0.8;
    // The three levels share the height as 0.45 above cy and 0.55 below. For s = 100 the table
    // lies 36 above cy, the girdle 8 above and the point 44 below.
    double top = cy - h * 0.45, girdle = cy - h * 0.1, bottom = cy + h * 0.55;
    Rgb c = hex(0x26d0ff);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.28, top);
    cairo_line_to(cr, cx + w * 0.28, top);
    cairo_line_to(cr, cx + w * 0.5, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx - w * 0.5, girdle);
    cairo_close_path(cr);
    set_rgb(cr, hex(0x0a3a7a));
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, so the fill hides the inner half of the outline and the stone keeps
    // its exact shape.
    cairo_stroke_preserve(cr);
    set_rgb(cr, c);
    cairo_fill(cr);
    // Facets.
    auto facet = [&](std::initializer_list<Point> pts, Rgb col, double a) {
        // The path is empty here, so the first cairo_line_to in the loop acts as a move and needs
        // no special case.
        cairo_new_path(cr);
        for (Point p : pts) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        set_rgb(cr, col, a);
        cairo_fill(cr);
    };
    facet({{cx - w * 0.28, top},
           {cx + w * 0.28, top},
           {cx + w * 0.14, girdle},
           {cx - w * 0.14, girdle}},
          hex(0xc8f6ff), 0.9);
    facet({{cx - w * 0.5, girdle}, {cx - w * 0.14, girdle}, {cx, bottom}}, hex(0x0f7fd8), 0.9);
    facet({{cx + w * 0.14, girdle}, {cx + w * 0.5, girdle}, {cx, bottom}}, hex(0x18a8f0), 0.9);
    // Crown facet on the left. The matching one on the right and the middle of the pavilion get no
    // facet, so the base colour shows there as the middle shade.
    facet({{cx - w * 0.28, top}, {cx - w * 0.14, girdle}, {cx - w * 0.5, girdle}}, hex(0x7fe6ff),
          0.9);
    path_circle(cr, cx - w * 0.12, top + h * 0.12, s * 0.06);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    path_heart(cr, cx, cy, s);
    set_rgb(cr, hex(0x7a0a1e));
    cairo_set_line_width(cr, s * 0.09);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // As in gem, the outline goes first and the fill covers its inner half, leaving a rim of 0.045
    // of s.
    cairo_stroke_preserve(cr);
    set_radial(cr, cx - s * 0.15, cy - s * 0.2, s * 0.05, cx, cy, s * 0.6,
               {{0, hex(0xff9aa8)}, {0.5, hex(0xff2e4f)}, {1, hex(0xc0102e)}});
    cairo_fill(cr);
    highlight(cr, cx - s * 0.2, cy - s * 0.18, s * 0.13, s * 0.07, -0.6, 0.8);
}

// The body's top edge is at by and the shackle is drawn first, so the body covers the feet of a
// closed shackle. Open and closed differ just in where the shackle stands.
void lock(cairo_t* cr, double cx, double cy, double s, bool open) {
    double bw = s * 0.72, bh = s * 0.52, by = cy - s * 0.02;
    // Shackle.
    cairo_new_path(cr);
    // Open moves the shackle 0.2 of s to the right and 0.12 up. Its legs end 0.05 below sy, so
    // they reach into the body when closed and stop 0.07 above it when open.
    double sx = open ? cx + s * 0.2 : cx, sy = open ? by - s * 0.12 : by;
    // With y pointing down, the arc from pi to two pi passes over the top and ends on the right.
    // The right leg continues from there; the left leg needs its own move.
    cairo_arc(cr, sx, sy - s * 0.08, s * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(cr, sx + s * 0.22, sy + s * 0.05);
    cairo_move_to(cr, sx - s * 0.22, sy - s * 0.08);
    cairo_line_to(cr, sx - s * 0.22, sy + s * 0.05);
    stroke_edged(cr, {hex(0x3a3a48), s * 0.17}, {hex(0xc9ccd8), s * 0.09});
    // Body.
    path_rounded_rect(cr, cx - bw / 2, by, bw, bh, s * 0.1);
    set_rgb(cr, hex(0x7a4a00));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke_preserve(cr);
    set_vertical(cr, by, by + bh, {{0, hex(0xffe27a)}, {1, hex(0xe49a0c)}});
    cairo_fill(cr);
    path_circle(cr, cx, by + bh * 0.42, s * 0.07);
    set_rgb(cr, hex(0x5a3400));
    cairo_fill(cr);
    // The slot of the keyhole starts just below the centre of the round hole, so the two overlap
    // and read as one shape. It uses the brown still set from the circle.
    cairo_rectangle(cr, cx - s * 0.03, by + bh * 0.45, s * 0.06, bh * 0.3);
    cairo_fill(cr);
}

void clock(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.45;
    path_circle(cr, cx, cy, r);
    set_rgb(cr, hex(0x8a1a1a));
    cairo_fill(cr);
    path_circle(cr, cx, cy, r * 0.8);
    set_radial(cr, cx - r * 0.2, cy - r * 0.3, 0, cx, cy, r,
               {{0, hex(0xffffff)}, {1, hex(0xdfe6f2)}});
    cairo_fill(cr);
    set_rgb(cr, hex(0x33334a));
    for (int i = 0; i < 12; ++i) {
        // Sine for x and minus cosine for y put zero at twelve o'clock and go clockwise, so i = 3
        // lands on the right at three o'clock.
        double a = i * M_PI / 6;
        // Quarter-hour marks are twice as long: they run inward from 0.72 to 0.56 of the radius,
        // the others to 0.64.
        double l = (i % 3 == 0) ? 0.16 : 0.08;
        cairo_move_to(cr, cx + std::sin(a) * r * 0.72, cy - std::cos(a) * r * 0.72);
        cairo_line_to(cr, cx + std::sin(a) * r * (0.72 - l), cy - std::cos(a) * r * (0.72 - l));
    }
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    // Set after the hour marks are stroked, so it rounds the hands and not the marks. It stays set
    // on return; icon undoes it with its restore.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    // The long hand is 0.55 of the radius and the short one about 0.4, so they can be told apart
    // at small sizes.
    cairo_line_to(cr, cx, cy - r * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.12);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    path_circle(cr, cx, cy, s * 0.04);
    set_rgb(cr, hex(0xe02020));
    cairo_fill(cr);
}

void ice_block(cairo_t* cr, double cx, double cy, double s) {
    // This is both the cube's edge and half its height. The three visible faces meet at (cx, cy)
    // and the cube reaches from cy - h to cy + h: for s = 100 it is 84 high and about 80 wide.
    double h = s * 0.42;
    // An isometric cube of ice.
    Point top[4] = {
        {cx, cy - h}, {cx + h * 0.95, cy - h * 0.5}, {cx, cy}, {cx - h * 0.95, cy - h * 0.5}};
    Point left[4] = {
        {cx - h * 0.95, cy - h * 0.5}, {cx, cy}, {cx, cy + h}, {cx - h * 0.95, cy + h * 0.5}};
    Point right[4] = {
        {cx, cy}, {cx + h * 0.95, cy - h * 0.5}, {cx + h * 0.95, cy + h * 0.5}, {cx, cy + h}};
    // Fills and then edges one face of four corners. Neighbouring faces share an edge, and the one
    // drawn later lies on top there.
    auto face = [&](const Point* p, Rgb c) {
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) cairo_line_to(cr, p[i].x, p[i].y);
        cairo_close_path(cr);
        set_rgb(cr, c, 0.95);
        cairo_fill_preserve(cr);
        set_rgb(cr, hex(0x1c5f9a));
        cairo_set_line_width(cr, s * 0.04);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    face(top, hex(0xeafcff));
    face(left, hex(0x9fe0ff));
    face(right, hex(0x6cc4f4));
    // Two short glints, one on the left face and one on the top face. They follow the face calls,
    // which would otherwise paint over them.
    cairo_move_to(cr, cx - h * 0.6, cy + h * 0.1);
    cairo_line_to(cr, cx - h * 0.35, cy + h * 0.45);
    cairo_move_to(cr, cx + h * 0.3, cy - h * 0.55);
    cairo_line_to(cr, cx + h * 0.55, cy - h * 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
}

}  // namespace

// Takes r as a radius, unlike the icon helpers, which take a full size. An unfilled star is a
// translucent dark hollow of the same outline, so it can stand in the same place as an earned one.
void star(cairo_t* cr, double cx, double cy, double r, bool filled) {
    // The upper point reaches a full radius but the lower two only about 0.81 of it, so the star
    // is moved down by 0.06 of r. It then spans from 0.92 above cy to about 0.85 below.
    path_star(cr, cx, cy + r * 0.06, r * 0.98, 5, 0.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (!filled) {
        set_rgb(cr, hex(0x2a1a48), 0.55);
        cairo_fill_preserve(cr);
        set_rgb(cr, hex(0x140a24), 0.5);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
        return;
    }
    set_rgb(cr, hex(0x9a4a00));
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke_preserve(cr);
    set_radial(cr, cx - r * 0.2, cy - r * 0.3, r * 0.05, cx, cy, r,
               {{0, hex(0xfffbd0)}, {0.45, hex(0xffd21e)}, {1, hex(0xf08c00)}});
    cairo_fill(cr);
    // Bevel: lighter upper-left facets.
    for (int i = 0; i < 5; ++i) {
        double a0 = i * 2 * M_PI / 5, a1 = a0 + M_PI / 5;
        // Points are counted clockwise from the top, so 2 and 3 are the two lower ones. They stay
        // unlit, as if the light came from above.
        if (i == 2 || i == 3) continue;
        cairo_move_to(cr, cx, cy + r * 0.06);
        cairo_line_to(cr, cx + r * 0.98 * std::sin(a0), cy + r * 0.06 - r * 0.98 * std::cos(a0));
        // The 0.49 is the outer 0.98 times the inner ratio 0.5 given to path_star above. Both must
        // change together, or the light facets leave the star's edge.
        cairo_line_to(cr, cx + r * 0.49 * std::sin(a1), cy + r * 0.06 - r * 0.49 * std::cos(a1));
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
}

// Draws one icon centred on (cx, cy) in a box of about s. Save and restore keep line width, caps,
// joins, dashes and colour from reaching the caller. The path is not part of what cairo saves, so
// a path the caller had begun is lost.
void icon(cairo_t* cr, Icon which, double cx, double cy, double s) {
    cairo_save(cr);
    // The glyphs start with a move, which would add to a leftover path and draw that as well.
    cairo_new_path(cr);
    switch (which) {
        case Icon::Close: {
            double d = s * 0.22;
            cairo_move_to(cr, cx - d, cy - d);
            cairo_line_to(cr, cx + d, cy + d);
            cairo_move_to(cr, cx + d, cy - d);
            cairo_line_to(cr, cx - d, cy + d);
            // Both bars are in one path, so the ink goes under the whole cross and no dark edge
            // cuts through the middle.
            stroke_glyph(cr, s, s * 0.14);
            break;
        }
        case Icon::Check:
            cairo_move_to(cr, cx - s * 0.25, cy);
            cairo_line_to(cr, cx - s * 0.07, cy + s * 0.18);
            cairo_line_to(cr, cx + s * 0.27, cy - s * 0.2);
            stroke_glyph(cr, s, s * 0.13);
            break;
        case Icon::Map: {
            // A folded map of three panels with a red pin.
            double w = s * 0.62, h = s * 0.5, x0 = cx - w / 2, y0 = cy - h / 2 + s * 0.05;
            // Top and bottom edges step by the same 0.04 of s at each third of the width, so the
            // panels look folded while every crease has the full height h.
            cairo_move_to(cr, x0, y0 + s * 0.04);
            cairo_line_to(cr, x0 + w / 3, y0);
            cairo_line_to(cr, x0 + 2 * w / 3, y0 + s * 0.04);
            cairo_line_to(cr, x0 + w, y0);
            cairo_line_to(cr, x0 + w, y0 + h);
            cairo_line_to(cr, x0 + 2 * w / 3, y0 + h + s * 0.04);
            cairo_line_to(cr, x0 + w / 3, y0 + h);
            cairo_line_to(cr, x0, y0 + h + s * 0.04);
            cairo_close_path(cr);
            finish_glyph(cr, s);
            // The creases come after finish_glyph, whose white fill would cover them.
            cairo_move_to(cr, x0 + w / 3, y0);
            cairo_line_to(cr, x0 + w / 3, y0 + h);
            cairo_move_to(cr, x0 + 2 * w / 3, y0 + s * 0.04);
            cairo_line_to(cr, x0 + 2 * w / 3, y0 + h + s * 0.04);
            set_rgb(cr, hex(0x9aa6c0));
            cairo_set_line_width(cr, s * 0.03);
            cairo_stroke(cr);
            cairo_move_to(cr, x0 + w * 0.15, y0 + h * 0.75);
            cairo_curve_to(cr, x0 + w * 0.4, y0 + h * 0.3, x0 + w * 0.55, y0 + h * 0.9,
                           x0 + w * 0.78, y0 + h * 0.35);
            set_rgb(cr, hex(0xe0462e));
            const double dash[2] = {s * 0.04, s * 0.035};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_line_width(cr, s * 0.035);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            // The pin sits just above the end of the dashed route, at the same x, and hides the
            // last dash.
            path_circle(cr, x0 + w * 0.78, y0 + h * 0.32, s * 0.06);
            set_rgb(cr, hex(0xe0302e));
            cairo_fill(cr);
            break;
        }
        case Icon::SoundOn:
        case Icon::SoundOff: {
            // Both sound icons share the speaker and differ in what is drawn to its right.
            double x0 = cx - s * 0.3;
            cairo_move_to(cr, x0, cy - s * 0.1);
            cairo_line_to(cr, x0 + s * 0.12, cy - s * 0.1);
            cairo_line_to(cr, x0 + s * 0.28, cy - s * 0.25);
            cairo_line_to(cr, x0 + s * 0.28, cy + s * 0.25);
            cairo_line_to(cr, x0 + s * 0.12, cy + s * 0.1);
            cairo_line_to(cr, x0, cy + s * 0.1);
            cairo_close_path(cr);
            finish_glyph(cr, s);
            if (which == Icon::SoundOn) {
                for (int i = 1; i <= 2; ++i) {
                    // cairo_arc draws a line from the current point if there is one, so each wave
                    // starts from an empty path. The two waves have radii 0.13 and 0.26 of s and
                    // open to the right.
                    cairo_new_path(cr);
                    cairo_arc(cr, x0 + s * 0.3, cy, s * 0.13 * i, -0.8, 0.8);
                    stroke_glyph(cr, s, s * 0.06);
                }
            } else {
                double d = s * 0.1, ox = cx + s * 0.2;
                cairo_move_to(cr, ox - d, cy - d);
                cairo_line_to(cr, ox + d, cy + d);
                cairo_move_to(cr, ox + d, cy - d);
                cairo_line_to(cr, ox - d, cy + d);
                cairo_save(cr);
                stroke_edged(cr, {k_ink, s * 0.13, 0.55}, {hex(0xff5a5a), s * 0.07});
                cairo_restore(cr);
            }
            break;
        }
        case Icon::Share: {
            Point a{cx + s * 0.2, cy - s * 0.2}, b{cx - s * 0.2, cy}, c{cx + s * 0.2, cy + s * 0.2};
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_line_to(cr, c.x, c.y);
            stroke_glyph(cr, s, s * 0.06);
            // The discs come after the lines and cover their ends.
            for (Point p : {a, b, c}) {
                path_circle(cr, p.x, p.y, s * 0.1);
                finish_glyph(cr, s);
            }
            break;
        }
        case Icon::More: {
            const Rgb cols[4] = {hex(0xff5a6a), hex(0xffd23a), hex(0x4ad36a), hex(0x4aa8ff)};
            for (int i = 0; i < 4; ++i) {
                // The remainder picks the column and the quotient the row: i = 2 gives the left
                // tile of the lower row. Tiles are 0.22 wide with a gap of 0.08, so the grid runs
                // from -0.26 to 0.26 and is centred.
                double x = cx + (i % 2 ? 0.04 : -0.26) * s, y = cy + (i / 2 ? 0.04 : -0.26) * s;
                path_rounded_rect(cr, x, y, s * 0.22, s * 0.22, s * 0.06);
                set_rgb(cr, k_ink, 0.55);
                cairo_set_line_width(cr, s * 0.07);
                cairo_stroke_preserve(cr);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
                path_rounded_rect(cr, x + s * 0.04, y + s * 0.04, s * 0.14, s * 0.14, s * 0.04);
                set_rgb(cr, cols[i]);
                cairo_fill(cr);
            }
            break;
        }
        case Icon::Pause:
            path_rounded_rect(cr, cx - s * 0.2, cy - s * 0.24, s * 0.14, s * 0.48, s * 0.04);
            path_rounded_rect(cr, cx + s * 0.06, cy - s * 0.24, s * 0.14, s * 0.48, s * 0.04);
            // Both bars are in the path before this single call, since it clears the path when it
            // fills.
            finish_glyph(cr, s);
            break;
        case Icon::Play:
            // The triangle reaches further right than left, because its centre of mass and not its
            // box should sit on cx: (-0.16 - 0.16 + 0.26) / 3 is -0.02.
            cairo_move_to(cr, cx - s * 0.16, cy - s * 0.25);
            cairo_line_to(cr, cx + s * 0.26, cy);
            cairo_line_to(cr, cx - s * 0.16, cy + s * 0.25);
            cairo_close_path(cr);
            finish_glyph(cr, s);
            break;
        case Icon::Back:
            cairo_move_to(cr, cx + s * 0.24, cy);
            cairo_line_to(cr, cx - s * 0.2, cy);
            cairo_move_to(cr, cx - s * 0.02, cy - s * 0.2);
            cairo_line_to(cr, cx - s * 0.22, cy);
            cairo_line_to(cr, cx - s * 0.02, cy + s * 0.2);
            stroke_glyph(cr, s, s * 0.12);
            break;
        case Icon::Shop: {
            // A shopping bag with a coin on it.
            path_rounded_rect(cr, cx - s * 0.27, cy - s * 0.12, s * 0.54, s * 0.42, s * 0.06);
            finish_glyph(cr, s);
            cairo_new_path(cr);
            // The handle is the upper half of a circle centred on the bag's top edge, so its ends
            // meet the bag.
            cairo_arc(cr, cx, cy - s * 0.12, s * 0.14, M_PI, 2 * M_PI);
            stroke_glyph(cr, s, s * 0.05);
            coin(cr, cx, cy + s * 0.09, s * 0.26);
            break;
        }
        case Icon::Help: {
            TextStyle t;
            t.face = Face::Bold;
            t.size = s * 0.7;
            t.outline = k_ink;
            t.outline_width = s * 0.05;
            draw_text(cr, "?", cx, cy, t);
            break;
        }
        case Icon::Moves: {
            // Two swapping arrows: what a move is.
            cairo_move_to(cr, cx - s * 0.25, cy - s * 0.09);
            cairo_line_to(cr, cx + s * 0.2, cy - s * 0.09);
            cairo_move_to(cr, cx + s * 0.08, cy - s * 0.2);
            cairo_line_to(cr, cx + s * 0.22, cy - s * 0.09);
            cairo_line_to(cr, cx + s * 0.08, cy + s * 0.02);
            cairo_move_to(cr, cx + s * 0.25, cy + s * 0.12);
            cairo_line_to(cr, cx - s * 0.2, cy + s * 0.12);
            cairo_move_to(cr, cx - s * 0.08, cy + s * 0.01);
            cairo_line_to(cr, cx - s * 0.22, cy + s * 0.12);
            cairo_line_to(cr, cx - s * 0.08, cy + s * 0.23);
            stroke_glyph(cr, s, s * 0.07);
            break;
        }
        case Icon::Heart: heart(cr, cx, cy, s * 0.8); break;
        case Icon::Coin: coin(cr, cx, cy, s * 0.78); break;
        case Icon::Gem: gem(cr, cx, cy, s * 0.8); break;
        case Icon::Clock: clock(cr, cx, cy, s); break;
        case Icon::Lock: lock(cr, cx, cy, s * 0.85, false); break;
        case Icon::LockOpen: lock(cr, cx, cy, s * 0.85, true); break;
        case Icon::IceBlock: ice_block(cr, cx, cy, s * 0.95); break;
        // The star takes a radius, so 0.4 gives a width near the 0.8 of the other objects.
        case Icon::Star: star(cr, cx, cy, s * 0.4, true); break;
        case Icon::Gift: {
            // A wrapped present: the generic pack of the shop.
            double b = s * 0.62, x0 = cx - b / 2, y0 = cy - b * 0.3;
            path_rounded_rect(cr, x0, y0, b, b * 0.78, s * 0.05);
            set_rgb(cr, hex(0x6a0a4a));
            cairo_set_line_width(cr, s * 0.06);
            cairo_stroke_preserve(cr);
            set_rgb(cr, hex(0xff4a9a));
            cairo_fill(cr);
            // The lid juts out 0.04 of s on each side and overlaps the box by 0.04, so no gap
            // shows between them. It reuses the line width set for the box.
            path_rounded_rect(cr, x0 - s * 0.04, y0 - s * 0.16, b + s * 0.08, s * 0.2, s * 0.04);
            set_rgb(cr, hex(0x6a0a4a));
            cairo_stroke_preserve(cr);
            set_rgb(cr, hex(0xff6ab4));
            cairo_fill(cr);
            // The band runs from the top of the lid to the bottom of the box, hence both heights:
            // for s = 100 that is 16 above y0 and 48.4 below.
            cairo_rectangle(cr, cx - s * 0.06, y0 - s * 0.16, s * 0.12, b * 0.78 + s * 0.16);
            set_rgb(cr, hex(0xffd23a));
            cairo_fill(cr);
            for (int side = -1; side <= 1; side += 2) {
                path_ellipse(cr, cx + side * s * 0.1, y0 - s * 0.22, s * 0.12, s * 0.07);
                set_rgb(cr, hex(0xffd23a));
                cairo_fill(cr);
            }
            break;
        }
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Boosters: one picture per booster, shared by the HUD, the level-start panel, the shop and the
// board pieces.

const char* booster_title(int k) {
    // The order is shared with booster_line and the switch in booster_icon, so a booster must be
    // added or moved in all three. It is indexed directly: k must be from 0 to 5.
    static const char* t[6] = {"LINE BLAST", "COLOUR BOMB",  "AREA BOMB",
                               "MAGIC WAND", "DOUBLE SCORE", "SHUFFLE"};
    return t[k];
}

const char* booster_line(int k) {
    // One line for each title, under the same index and the same range of k. The strings are
    // literals, so the returned pointer stays valid for the whole run.
    static const char* t[6] = {
        "Drops a piece that clears its row and column", "Drops a piece that clears a whole colour",
        "Drops a piece that blasts a 3x3 area",         "Tap a piece to make it special",
        "Every point counts twice for 15 seconds",      "Mixes up every piece on the board"};
    return t[k];
}

namespace {

void rainbow_orb(cairo_t* cr, double cx, double cy, double r) {
    const Rgb bands[6] = {hex(0xff3b4e), hex(0xff9d1e), hex(0xffe23a),
                          hex(0x4bd65a), hex(0x3aa6ff), hex(0xb45cff)};
    // A dark disc 8 percent larger than the orb; what the wedges leave uncovered is the outline.
    path_circle(cr, cx, cy, r + r * 0.08);
    set_rgb(cr, hex(0x2a1440));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Starting at the centre makes cairo_arc join to it, and closing the path completes the
        // wedge. Each spans 60 degrees, the first one clockwise from the top.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, i * M_PI / 3 - M_PI / 2, (i + 1) * M_PI / 3 - M_PI / 2);
        cairo_close_path(cr);
        set_rgb(cr, bands[i]);
        cairo_fill(cr);
    }
    // Laid over all wedges: white at the upper left, turning to a dark tint at the rim, which
    // makes the flat wheel look like a ball.
    set_radial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r,
               {{0, {1, 1, 1}, 0.95}, {0.35, {1, 1, 1}, 0.35}, {1, {0.1, 0, 0.2}, 0.35}});
    path_circle(cr, cx, cy, r);
    cairo_fill(cr);
}

void bomb(cairo_t* cr, double cx, double cy, double r) {
    // Fuse, then the body, then the spark at the fuse's end.
    cairo_move_to(cr, cx + r * 0.5, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.1, cx + r * 1.0, cy - r * 0.9, cx + r * 0.95,
                   cy - r * 1.15);
    set_rgb(cr, hex(0x6a4a2a));
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    // The neck goes on before the body, whose disc hides part of its lower edge.
    path_rounded_rect(cr, cx + r * 0.3, cy - r * 0.95, r * 0.38, r * 0.3, r * 0.06);
    set_rgb(cr, hex(0x444455));
    cairo_fill(cr);
    path_circle(cr, cx, cy + r * 0.05, r * 0.85);
    set_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 0.05, cx, cy, r,
               {{0, hex(0x8a8aa8)}, {0.45, hex(0x34344a)}, {1, hex(0x101018)}});
    cairo_fill(cr);
    highlight(cr, cx - r * 0.32, cy - r * 0.3, r * 0.25, r * 0.13, -0.7, 0.7);
    // Centre of the spark is the end point of the fuse curve above; move them together.
    glow(cr, cx + r * 0.95, cy - r * 1.15, r * 0.45, hex(0xffd23a));
    path_star(cr, cx + r * 0.95, cy - r * 1.15, r * 0.3, 6, 0.4);
    set_rgb(cr, hex(0xfff6b0));
    cairo_fill(cr);
}

void cross_arrows(cairo_t* cr, double cx, double cy, double r) {
    // A row and a column of light, with arrow heads: the piece clears both lines.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The second pass turns the same double-headed arrow by a quarter turn, which makes the
        // column.
        cairo_rotate(cr, i * M_PI / 2);
        cairo_new_path(cr);
        // Half the length, half the shaft's thickness and the length of a head. With r = 100 the
        // shaft is 34 thick and the heads 38 long and 57 wide.
        double L = r, t = r * 0.17, head = r * 0.38;
        cairo_move_to(cr, -L, 0);
        cairo_line_to(cr, -L + head, -head * 0.75);
        cairo_line_to(cr, -L + head, -t);
        cairo_line_to(cr, L - head, -t);
        cairo_line_to(cr, L - head, -head * 0.75);
        cairo_line_to(cr, L, 0);
        cairo_line_to(cr, L - head, head * 0.75);
        cairo_line_to(cr, L - head, t);
        cairo_line_to(cr, -L + head, t);
        cairo_line_to(cr, -L + head, head * 0.75);
        cairo_close_path(cr);
        set_rgb(cr, hex(0x5a2000));
        cairo_set_line_width(cr, r * 0.1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        // Set while the rotation is in force, so the gradient turns with the arrow and runs across
        // the shaft in both passes.
        set_vertical(cr, -head, head, {{0, hex(0xfff7b0)}, {1, hex(0xff9c10)}});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Covers the place where the second arrow's outline crosses the first.
    path_circle(cr, cx, cy, r * 0.26);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
}

void wand(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.75);
    path_rounded_rect(cr, -r * 0.11, -r * 0.35, r * 0.22, r * 1.3, r * 0.08);
    set_rgb(cr, hex(0x2a1440));
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke_preserve(cr);
    set_linear(cr, -r * 0.11, 0, r * 0.11, 0,
               {{0, hex(0x6a3ad8)}, {0.5, hex(0xb890ff)}, {1, hex(0x5226b0)}});
    cairo_fill(cr);
    cairo_rectangle(cr, -r * 0.11, r * 0.65, r * 0.22, r * 0.16);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
    // Ends the tilt, so the star and sparks below are placed in the caller's upright axes.
    cairo_restore(cr);
    double sx = cx - r * 0.28, sy = cy - r * 0.32;
    glow(cr, sx, sy, r * 0.7, hex(0xfff08a));
    star(cr, sx, sy, r * 0.42, true);
    // Offsets in units of r from the centre.
    const Point sparks[3] = {{0.5, -0.7}, {-0.75, 0.25}, {0.15, -1.0}};
    for (Point p : sparks) {
        path_star(cr, cx + p.x * r, cy + p.y * r, r * 0.14, 4, 0.35);
        set_rgb(cr, hex(0xffffff));
        cairo_fill(cr);
    }
}

void double_score(cairo_t* cr, double cx, double cy, double r) {
    path_star(cr, cx, cy, r * 1.02, 12, 0.78);
    set_radial(cr, cx, cy - r * 0.3, 0, cx, cy, r, {{0, hex(0xff7ad8)}, {1, hex(0xc21a8a)}});
    // Filled first and stroked after, so the full width of the outline shows, inner half included.
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0x5a0a3a));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // The width limit of 1.6 r is about the inner diameter of the burst, 2 x 1.02 x 0.78 r, so the
    // text stays off the notches.
    headline(cr, "x2", cx, cy + r * 0.04, r * 0.95, r * 1.6);
}

void shuffle_arrows(cairo_t* cr, double cx, double cy, double r) {
    // Two arrows chasing each other round a circle.
    const Rgb cols[2] = {hex(0x4bd65a), hex(0x3aa6ff)};
    for (int i = 0; i < 2; ++i) {
        // Each arrow sweeps half a turn less 0.75 radians. The head, 0.48 r long, takes up about
        // 0.6 radians of that gap, so it stops short of the other arrow's tail.
        double a0 = i * M_PI + 0.35, a1 = a0 + M_PI - 0.75;
        double rr = r * 0.68, t = r * 0.2;
        cairo_new_path(cr);
        // One closed outline: along the outer edge, round the head and back along the inner edge.
        // The band is 0.2 r thick and the head 0.64 r wide.
        cairo_arc(cr, cx, cy, rr + t / 2, a0, a1);
        double ex = cx + std::cos(a1) * rr, ey = cy + std::sin(a1) * rr;
        double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        cairo_line_to(cr, ex + std::cos(a1) * t * 1.6, ey + std::sin(a1) * t * 1.6);
        cairo_line_to(cr, ex + tx * t * 2.4, ey + ty * t * 2.4);
        cairo_line_to(cr, ex - std::cos(a1) * t * 1.6, ey - std::sin(a1) * t * 1.6);
        // Must be the negative arc to return from a1 to a0 the way it came. cairo_arc would go on
        // clockwise round the rest of the circle.
        cairo_arc_negative(cr, cx, cy, rr - t / 2, a1, a0);
        cairo_close_path(cr);
        set_rgb(cr, hex(0x10301a));
        cairo_set_line_width(cr, r * 0.09);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        set_rgb(cr, cols[i]);
        cairo_fill(cr);
    }
    // Three small jewels in the middle being mixed.
    const Rgb gems[3] = {hex(0xff4050), hex(0xffd23a), hex(0xb45cff)};
    for (int i = 0; i < 3; ++i) {
        double a = i * 2 * M_PI / 3 - M_PI / 2;
        path_circle(cr, cx + std::cos(a) * r * 0.22, cy + std::sin(a) * r * 0.22, r * 0.14);
        fill_outlined(cr, gems[i], {hex(0x2a1440), r * 0.04});
    }
}

}  // namespace

// The index follows booster_title; a k outside 0 to 5 draws nothing. The factors differ because
// the pictures reach differently far past their own radius: the arrows at 0.95 plus half their
// outline come to almost exactly r.
void booster_icon(cairo_t* cr, int k, double cx, double cy, double size) {
    double r = size / 2;
    cairo_save(cr);
    switch (k) {
        case 0: cross_arrows(cr, cx, cy, r * 0.95); break;
        case 1: rainbow_orb(cr, cx, cy, r * 0.78); break;
        // Moved left and down to make room for the fuse and spark at the upper right. The spark's
        // top then lies about 0.92 r above the centre, inside the box.
        case 2: bomb(cr, cx - r * 0.08, cy + r * 0.12, r * 0.72); break;
        case 3: wand(cr, cx, cy + r * 0.05, r * 0.8); break;
        case 4: double_score(cr, cx, cy, r * 0.85); break;
        case 5: shuffle_arrows(cr, cx, cy, r * 0.95); break;
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The page: a dark outline, a purple rim, cream paper with a faint diamond pattern (a row of
// diamonds every 40 rows, every other row shifted by 20), gold studs in the corners. A flat
// page has one colour of rim and paper from top to bottom, so that a band of it can repeat.
void panel_body(cairo_t* cr, int w, int h, bool flat) {
    // Opaque: the offer page stacks two copies and must not look darker.
    double r = 46;
    // The page is built from nested opaque sheets. Their radii shrink with the inset, 46, 41, 30
    // and 26, so the corners run nearly parallel and the borders keep an even width.
    path_rounded_rect(cr, 0, 0, w, h, r);
    set_rgb(cr, hex(0x3b1466));
    cairo_fill(cr);
    path_rounded_rect(cr, 5, 5, w - 10, h - 10, r - 5);
    if (flat) set_rgb(cr, hex(0x9050e2));
    else set_vertical(cr, 0, h, {{0, hex(0xb57aff)}, {1, hex(0x6a2ac8)}});
    cairo_fill(cr);
    path_rounded_rect(cr, 18, 18, w - 36, h - 36, r - 16);
    set_rgb(cr, hex(0x4a1a80));
    cairo_fill(cr);
    path_rounded_rect(cr, 22, 22, w - 44, h - 44, r - 20);
    if (flat) set_rgb(cr, hex(0xfaead6));
    else set_vertical(cr, 22, h - 22, {{0, hex(0xfff8ec)}, {1, hex(0xf4dcc0)}});
    cairo_fill(cr);
    cairo_save(cr);
    // The fill above used up the path, so the paper's outline is laid again for the clip. It keeps
    // diamonds at the edge from running onto the rim.
    path_rounded_rect(cr, 22, 22, w - 44, h - 44, r - 20);
    cairo_clip(cr);
    for (int y = 0; y < h; y += 40)
        for (int x = (y / 40) % 2 * 20; x < w; x += 40) path_polygon(cr, x, y, 7, 4);
    cairo_set_source_rgba(cr, 0.75, 0.5, 0.3, 0.08);
    // All diamonds are in one path and one fill, so the faint tint has the same strength
    // everywhere.
    cairo_fill(cr);
    cairo_restore(cr);
    // The .0 matters: w - 28 would be an int, and narrowing it to double inside braces does not
    // compile.
    const Point studs[4] = {{28, 28}, {w - 28.0, 28}, {28, h - 28.0}, {w - 28.0, h - 28.0}};
    for (Point p : studs) {
        path_circle(cr, p.x, p.y, 6);
        set_rgb(cr, hex(0xffd23a));
        cairo_fill(cr);
    }
    // Gloss and upper studs have fixed positions within the first 66 rows, so in a dialog they
    // fall in the top piece and not in the repeated middle.
    gloss(cr, 10, 6, w - 20, 60, 0.25);
}

}  // namespace

// The shaded page, for drawing once at its full size. Its gradients run over the whole height, so
// pieces of it would not join.
void panel(cairo_t* cr, int w, int h) { panel_body(cr, w, h, false); }

// Part 0 is the top, 1 the middle and any other value the bottom. Each call paints the full page
// of 320 rows, shifted so that the wanted band lands in the picture. The height should match the
// band, 120, 80 or 120. Cuts fall at rows 120 and 200, and both carry a shifted row of diamonds,
// so the halves on either side of a cut match.
void dialog_piece(cairo_t* cr, int w, int h, int part) {
    // One flat page 120 + 80 + 120 rows high, cut in three: a taller dialog repeats the
    // middle, whose diamonds come round every 80 rows, so the pieces join without a seam.
    constexpr int kTop = 120, kMiddle = 80;
    const int from = part == 0 ? 0 : part == 1 ? kTop : kTop + kMiddle;
    cairo_save(cr);
    // Clipped before the shift, so the rectangle is in the picture's own coordinates.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, 0, -from);
    panel_body(cr, w, 2 * kTop + kMiddle, true);
    cairo_restore(cr);
}

// A pill with its ends rounded by half the height. The alpha applies to the dark body alone; the
// light rim and the shade at the top keep their own strength.
void plate(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    path_rounded_rect(cr, x, y, w, h, h / 2);
    cairo_set_source_rgba(cr, 0.12, 0.04, 0.22, alpha);
    cairo_fill(cr);
    // Inset by the line's width, so the whole stroke lies on the body and not on what is behind
    // it.
    path_rounded_rect(cr, x + 1.5, y + 1.5, w - 3, h - 3, h / 2 - 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    path_rounded_rect(cr, x + 3, y + 2, w - 6, h * 0.35, h * 0.17);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
}

void ribbon(cairo_t* cr, int w, int h, const std::string& text, Tone tone) {
    Rgb c = tone_colour(tone);
    // For h = 100 the band is 62 high from y = 19 and the tails are 35 long. The tails hang down
    // to 96.5, so they still fit the picture.
    double band_h = h * 0.62, y0 = (h - band_h) / 2, tail = h * 0.35;
    // Folded tails behind the band.
    for (int side = 0; side < 2; ++side) {
        // The second pass starts at the right edge and steps leftward, which mirrors the tail.
        double s = side ? -1 : 1, x = side ? w : 0;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y0 + band_h * 0.3);
        cairo_line_to(cr, x + s * tail, y0 + band_h * 0.3);
        cairo_line_to(cr, x + s * tail, y0 + band_h * 1.25);
        cairo_line_to(cr, x, y0 + band_h * 1.25);
        // This point lies inward of the outer edge, about halfway down, and cuts the swallowtail
        // notch.
        cairo_line_to(cr, x + s * tail * 0.4, y0 + band_h * 0.78);
        cairo_close_path(cr);
        set_rgb(cr, darken(c, 0.35));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, tail * 0.7, y0);
    cairo_curve_to(cr, w * 0.35, y0 - h * 0.12, w * 0.65, y0 - h * 0.12, w - tail * 0.7, y0);
    cairo_line_to(cr, w - tail * 0.7, y0 + band_h);
    // Bent by the same amount as the upper edge, so the band has equal height all along its curve.
    cairo_curve_to(cr, w * 0.65, y0 + band_h - h * 0.12, w * 0.35, y0 + band_h - h * 0.12,
                   tail * 0.7, y0 + band_h);
    cairo_close_path(cr);
    set_rgb(cr, darken(c, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The curve rises 0.09 h above y0 at its middle, three quarters of the control points' 0.12.
    // Starting the gradient 0.1 h above y0 covers that crest.
    set_vertical(cr, y0 - h * 0.1, y0 + band_h, {{0, lighten(c, 0.35)}, {1, darken(c, 0.1)}});
    cairo_fill(cr);
    // Raised by 0.06 h to follow the arch. The band is 1.4 tails narrower than the picture and the
    // text 2.2, which leaves 0.4 of a tail free at each end.
    headline(cr, text, w / 2.0, y0 + band_h / 2 - h * 0.06, band_h * 0.56, w - tail * 2.2);
}

// Draws the ribbon into a picture of its own and paints that at (x, y), because ribbon places its
// parts from the corner of a picture.
void ribbon_at(cairo_t* cr, double x, double y, int w, int h, const std::string& text, Tone tone) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    Picture rib(w, h);
    {
        // The inner block ends the Pen's life before the picture is painted onto the page.
        Pen p(rib);
        ribbon(p, w, h, text, tone);
    }
    paint_picture(cr, rib, 0, 0);
    cairo_restore(cr);
}

}  // namespace assetgen::art
