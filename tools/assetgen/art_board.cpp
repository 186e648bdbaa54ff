// Board art: the seven jewels (each colour with its own silhouette, so colour-blind players can
// tell them apart), their special forms, the halves of the clearing burst, booster pieces, drop
// items, ice, markers and the board's effects.
#include <cmath>

#include "art.h"

namespace assetgen::art {

namespace {

// Colour 1 ruby (round), 2 emerald (square), 3 sapphire (drop), 4 topaz (star), 5 amethyst
// (triangle), 6 amber (hexagon), 7 diamond (rhombus).
void jewel_path(cairo_t* cr, int colour, double cx, double cy, double r) {
    // Starts a fresh subpath without dropping what is already in the path. With no current point
    // left over, the first cairo_line_to below acts as a move, and no stray line joins this
    // outline to an earlier shape. Nothing is painted here: the caller strokes, fills or clips the
    // result.
    cairo_new_sub_path(cr);
    // A colour outside 1 to 7 adds no outline at all, although piece_colour still returns a grey
    // for it.
    switch (colour) {
        case 1: path_circle(cr, cx, cy, r * 0.9); break;
        case 2: {
            // With r = 100 the sides lie 80 from the centre and each cut begins 26 before the
            // corner, so the top right cut runs from (54, -80) to (80, -54).
            double s = r * 0.8, c = r * 0.26;  // emerald cut: a square with clipped corners
            const Point p[8] = {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c},
                                {s - c, s},   {-s + c, s}, {-s, s - c}, {-s, -s + c}};
            for (Point q : p) cairo_line_to(cr, cx + q.x, cy + q.y);
            cairo_close_path(cr);
            break;
        }
        case 3:
            // Starts at the pointed top, runs down the right side to the bottom at 0.95 r, then
            // mirrors the same control points up the left side. Change both sides together or the
            // drop loses its symmetry.
            cairo_move_to(cr, cx, cy - r * 0.98);
            cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.5, cx + r * 0.82, cy - r * 0.05,
                           cx + r * 0.8, cy + r * 0.3);
            cairo_curve_to(cr, cx + r * 0.78, cy + r * 0.75, cx + r * 0.4, cy + r * 0.95, cx,
                           cy + r * 0.95);
            cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.95, cx - r * 0.78, cy + r * 0.75,
                           cx - r * 0.8, cy + r * 0.3);
            cairo_curve_to(cr, cx - r * 0.82, cy - r * 0.05, cx - r * 0.35, cy - r * 0.5, cx,
                           cy - r * 0.98);
            cairo_close_path(cr);
            break;
        // The centre moves down because a five-pointed star reaches r upwards but only about 0.81
        // r downwards. With r = 100 the shift of 8 puts it between -92 and 89, nearly centred.
        case 4: path_star(cr, cx, cy + r * 0.08, r * 1.0, 5, 0.55); break;
        case 5: {
            const double k = 0.98;
            cairo_move_to(cr, cx, cy - r * k);
            cairo_line_to(cr, cx + r * 0.95, cy + r * 0.72);
            cairo_line_to(cr, cx - r * 0.95, cy + r * 0.72);
            cairo_close_path(cr);
            break;
        }
        // Turning by 30 degrees gives a flat top and bottom with a corner at the left and right,
        // matching the angles in jewel_corners.
        case 6: path_polygon(cr, cx, cy, r * 0.92, 6, M_PI / 6); break;
        case 7:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.72, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r * 0.72, cy);
            cairo_close_path(cr);
            break;
    }
}

// Corners of the polygonal jewels, for the facet lines.
int jewel_corners(int colour, double cx, double cy, double r, Point* out) {
    // The positions repeat the numbers in jewel_path, so change both together; otherwise the facet
    // lines miss the outline's corners. The caller supplies the array, which must hold eight
    // points for colour 2. The return value is how many were written.
    switch (colour) {
        case 2: {
            double s = r * 0.8, c = r * 0.26;
            const Point p[8] = {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c},
                                {s - c, s},   {-s + c, s}, {-s, s - c}, {-s, -s + c}};
            for (int i = 0; i < 8; ++i) out[i] = {cx + p[i].x, cy + p[i].y};
            return 8;
        }
        case 4:
            // Lists the five outer tips only, without the notches between them, so facet lines run
            // to the tips alone.
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * M_PI / 5;
                // Angles count clockwise from straight up: y grows downwards, hence sin for x and
                // minus cos for y. The 0.08 is the same downward shift that jewel_path gives the
                // star.
                out[i] = {cx + r * std::sin(a), cy + r * 0.08 - r * std::cos(a)};
            }
            return 5;
        case 5:
            out[0] = {cx, cy - r * 0.98};
            out[1] = {cx + r * 0.95, cy + r * 0.72};
            out[2] = {cx - r * 0.95, cy + r * 0.72};
            return 3;
        case 6:
            for (int i = 0; i < 6; ++i) {
                double a = M_PI / 6 + i * M_PI / 3;
                out[i] = {cx + r * 0.92 * std::sin(a), cy - r * 0.92 * std::cos(a)};
            }
            return 6;
        case 7:
            out[0] = {cx, cy - r};
            out[1] = {cx + r * 0.72, cy};
            out[2] = {cx, cy + r};
            out[3] = {cx - r * 0.72, cy};
            return 4;
    }
    // Zero tells jewel that the shape has no corners, and it draws a ring of facets instead.
    return 0;
}

// Table facet centre: a little above the middle, where light gathers.
Point table_centre(int colour, double cx, double cy, double r) {
    // Shapes with more of their area below the centre get a lower table. The triangle spans -0.98
    // r to 0.72 r, so a table at its nominal centre would sit too near the narrow tip.
    switch (colour) {
        case 3: return {cx, cy + r * 0.2};
        case 4: return {cx, cy + r * 0.1};
        case 5: return {cx, cy + r * 0.2};
        default: return {cx, cy};
    }
}

// Paints one jewel from back to front: shadow, rim, body, facets, table, gloss, sparkle. The
// silhouette is rebuilt for several of these steps because a plain fill, stroke or clip empties
// the path. The outer save and restore keep the line join and other settings from reaching the
// caller.
void jewel(cairo_t* cr, int colour, double cx, double cy, double r) {
    Rgb c = piece_colour(colour);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drop shadow.
    jewel_path(cr, colour, cx, cy + r * 0.07, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.32);
    cairo_fill(cr);
    // Dark rim and the body.
    jewel_path(cr, colour, cx, cy, r);
    set_rgb(cr, darken(c, 0.6));
    cairo_set_line_width(cr, r * 0.1);
    // The rim is stroked before the body is filled, so the fill hides its inner half. Of the 0.1 r
    // width, 0.05 r stays visible outside the silhouette.
    cairo_stroke_preserve(cr);
    // The gradient starts up and to the left, which makes the light seem to come from there. It
    // ends at 1.05 r, a little past the shape, so the darkest tone is reached only at the very
    // edge.
    set_radial(cr, cx - r * 0.3, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05,
               {{0, lighten(c, 0.55)}, {0.45, c}, {1, darken(c, 0.42)}});
    cairo_fill(cr);

    // Facets: lines from the table to the corners, then the table itself.
    Point t = table_centre(colour, cx, cy, r);
    // The table is the outline at half size. The facet lines use the same factor, which is what
    // makes their inner ends land on the table's corners.
    const double ts = 0.5;
    Point corners[8];
    int n = jewel_corners(colour, cx, cy, r, corners);
    cairo_save(cr);
    jewel_path(cr, colour, cx, cy, r);
    // Clipping stops the facet lines from crossing the rim, and also empties the path, so the
    // lines below start from nothing.
    cairo_clip(cr);
    for (int i = 0; i < n; ++i) {
        // Takes the corner's offset from the jewel's centre, halves it and applies it from the
        // table's centre. For the triangle with r = 100, the top corner (0, -98) and the table
        // centre (0, 20) give (0, -29), the top of the small triangle drawn later.
        Point inner{t.x + (corners[i].x - cx) * ts, t.y + (corners[i].y - cy) * ts};
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, corners[i].x, corners[i].y);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, r * 0.045);
    cairo_stroke(cr);
    if (n == 0) {
        // Round and drop shapes: a ring of soft facets instead of corner lines.
        for (int i = 0; i < 8; ++i) {
            // The half step of 22.5 degrees lines the eight facets up with the corners of the
            // octagonal table. That table has radius 0.82 x 0.5 = 0.41 r, just inside the 0.42 r
            // where the lines begin.
            double a = i * M_PI / 4 + M_PI / 8;
            cairo_move_to(cr, t.x + std::sin(a) * r * 0.42, t.y - std::cos(a) * r * 0.42);
            cairo_line_to(cr, t.x + std::sin(a) * r * 0.95, t.y - std::cos(a) * r * 0.95);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_set_line_width(cr, r * 0.04);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // These three transforms halve the outline about the jewel's centre and put that centre on the
    // table's. Read them from last to first: move to the origin, scale, move to t.
    cairo_save(cr);
    cairo_translate(cr, t.x, t.y);
    cairo_scale(cr, ts, ts);
    cairo_translate(cr, -cx, -cy);
    // The round and drop jewels take an octagon as their table; every other shape repeats its own
    // outline at half size.
    if (colour == 1 || colour == 3) path_polygon(cr, cx, cy, r * 0.82, 8, M_PI / 8);
    else jewel_path(cr, colour, cx, cy, r);
    // Restoring before painting is deliberate. Cairo does not save the path with the state, so the
    // small outline survives, while the gradient positions and line width below are again in
    // full-size units. Restoring after the stroke would halve the line's width.
    cairo_restore(cr);
    set_vertical(cr, t.y - r * 0.45, t.y + r * 0.45,
                 {{0, lighten(c, 0.7), 0.95}, {1, lighten(c, 0.1), 0.9}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, r * 0.035);
    cairo_stroke(cr);

    // Gloss and a sparkle.
    cairo_save(cr);
    // The gloss is clipped to the silhouette because its tilted ellipse would otherwise spill over
    // narrow shapes such as the triangle.
    jewel_path(cr, colour, cx, cy, r);
    cairo_clip(cr);
    highlight(cr, cx - r * 0.32, cy - r * 0.45, r * 0.34, r * 0.16, -0.55, 0.75);
    cairo_restore(cr);
    // The sparkle is drawn after the clip is gone, so its points may cross the edge. On the
    // triangle the right side is only 0.38 r out at this height, while the sparkle reaches 0.52 r.
    path_star(cr, cx + r * 0.36, cy - r * 0.3, r * 0.16, 4, 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void white_mark(cairo_t* cr, double lw) {
    // Special marks are white with a dark edge: they read on every jewel colour.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The dark line is 3 units wider than the white one, so 1.5 shows on each side whatever lw is.
    // The path to mark must be built before the call.
    stroke_edged(cr, {{0.1, 0.05, 0.18}, lw + 3, 0.85}, {{1, 1, 1}, lw});
}

void area_mark(cairo_t* cr, double cx, double cy, double s) {
    // Brackets at the corners of the 3 x 3 block the piece clears, and a dotted centre.
    double d = s * 0.46, l = s * 0.17;
    // The low bit of i picks left or right and the next bit top or bottom: i = 2 gives sx = -1 and
    // sy = 1, the bottom left. Each corner is one connected stroke, so its bend gets the round
    // join.
    for (int i = 0; i < 4; ++i) {
        double sx = (i % 2) ? 1 : -1, sy = (i / 2) ? 1 : -1;
        cairo_move_to(cr, cx + sx * d, cy + sy * (d - l));
        cairo_line_to(cr, cx + sx * d, cy + sy * d);
        cairo_line_to(cr, cx + sx * (d - l), cy + sy * d);
    }
    // Here s is the width of the whole cell, not the jewel's radius. At 80 the brackets stand 36.8
    // from the centre with arms of 13.6, and the white line is 4.8 wide.
    white_mark(cr, s * 0.06);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            path_circle(cr, cx + i * s * 0.13, cy + j * s * 0.13, s * 0.035);
        }
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.18, 0.7);
    cairo_set_line_width(cr, 2);
    // The nine dots form one path, stroked and then filled in white. The fill covers the inner
    // half of the outline and leaves a dark edge one unit wide.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void cross_mark(cairo_t* cr, double cx, double cy, double s) {
    double d = s * 0.4, a = s * 0.08;
    cairo_move_to(cr, cx - d, cy);
    cairo_line_to(cr, cx + d, cy);
    cairo_move_to(cr, cx, cy - d);
    cairo_line_to(cr, cx, cy + d);
    // Puts an arrowhead on each end of the two bars, turning a quarter circle each time.
    for (int i = 0; i < 4; ++i) {
        double ang = i * M_PI / 2;
        double ex = cx + std::cos(ang) * d, ey = cy + std::sin(ang) * d;
        // (bx, by) is the outward direction and (-by, bx) is at right angles to it. Each barb goes
        // back 1.3 a and sideways a. With s = 80 the right tip is at 32 from the centre and its
        // barbs at (23.7, 6.4) and (23.7, -6.4).
        double bx = std::cos(ang), by = std::sin(ang);
        cairo_move_to(cr, ex - bx * a * 1.3 - by * a, ey - by * a * 1.3 + bx * a);
        cairo_line_to(cr, ex, ey);
        cairo_line_to(cr, ex - bx * a * 1.3 + by * a, ey - by * a * 1.3 - bx * a);
    }
    white_mark(cr, s * 0.065);
}

// The body is round for every colour, so the silhouette drawn near the end is the only shape cue.
// The later layers must stay on top of the swirl: silhouette, gloss and then sparks.
void colour_bomb(cairo_t* cr, int colour, double cx, double cy, double r) {
    Rgb c = piece_colour(colour);
    glow(cr, cx, cy, r * 1.15, lighten(c, 0.3), 0.7);
    disc_shadow(cr, cx, cy, r * 0.86, r * 0.06, 0.3);
    path_circle(cr, cx, cy, r * 0.86);
    set_rgb(cr, darken(c, 0.6));
    cairo_set_line_width(cr, r * 0.08);
    // As in jewel, the fill that follows covers the rim's inner half, leaving 0.04 r outside the
    // disc.
    cairo_stroke_preserve(cr);
    set_radial(cr, cx - r * 0.25, cy - r * 0.3, 0, cx, cy, r * 0.9,
               {{0, lighten(c, 0.8)}, {0.5, c}, {1, darken(c, 0.5)}});
    cairo_fill(cr);
    // Swirl of light.
    cairo_save(cr);
    // The arms run out to 0.9 r and have round ends, so they are clipped just inside the disc's
    // radius of 0.86 r.
    path_circle(cr, cx, cy, r * 0.84);
    cairo_clip(cr);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 30; ++i) {
            double t = i / 30.0;
            // The arms start 120 degrees apart. Along its length each turns by 3.2 radians, a
            // little over half a circle, while its radius grows from 0.15 r to 0.9 r. Thirty short
            // lines are enough to look curved.
            double a = arm * 2 * M_PI / 3 + t * 3.2;
            double rr = r * (0.15 + 0.75 * t);
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_set_line_width(cr, r * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Drops both the clip and the round line caps before the silhouette is drawn.
    cairo_restore(cr);
    // The colour's own silhouette in the middle keeps the shape cue.
    jewel_path(cr, colour, cx, cy, r * 0.36);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.18, 0.8);
    // This width is in fixed units and does not follow r, so calling with a small radius would
    // make the edge look heavy. piece_at avoids that by scaling the whole drawing.
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    gloss(cr, cx - r * 0.7, cy - r * 0.85, r * 1.4, r * 1.2, 0.5);
    // Offsets in units of r from the centre. The sparks lie close to the rim, leaving the
    // silhouette in the middle clear.
    const Point sparks[3] = {{0.62, -0.55}, {-0.7, 0.45}, {0.5, 0.62}};
    for (Point p : sparks) {
        path_star(cr, cx + p.x * r, cy + p.y * r, r * 0.15, 4, 0.3);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

}  // namespace

Rgb piece_colour(int colour) {
    // Indexed by the same colour numbers as jewel_path, so the two must keep one order. Entry 0 is
    // a neutral grey for colours outside the range.
    static const uint32_t colours[8] = {0x888888, 0xf02a3c, 0x2fc23a, 0x2e7bff,
                                        0xffc817, 0xa23cf0, 0xff7a12, 0x7fe8ff};
    // The range test comes before the lookup: -1 and 8 both fall back to entry 0 instead of
    // reading outside the table.
    return hex(colours[colour < 0 || colour > 7 ? 0 : colour]);
}

// Draws one piece centred in a w by h area at the current origin, with flag choosing its form. The
// radius is 35.2 in an 80-unit cell, which leaves 4.8 on each side for glows and marks. A flag
// outside 0 to 4 draws nothing.
void piece(cairo_t* cr, int w, int h, int colour, int flag) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.44;
    switch (flag) {
        case 0: jewel(cr, colour, cx, cy, r); break;
        case 1:
            // The glow goes behind. The jewel shrinks to 0.86 r, 30.3 in an 80-unit cell, so that
            // the brackets at 36.8 stand clear of it.
            glow(cr, cx, cy, r * 1.1, lighten(piece_colour(colour), 0.4), 0.55);
            jewel(cr, colour, cx, cy, r * 0.86);
            area_mark(cr, cx, cy, w);
            break;
        case 2:
            // The arrows lie over the jewel instead of around it, so it can stay almost full size.
            jewel(cr, colour, cx, cy, r * 0.95);
            cross_mark(cr, cx, cy, w);
            break;
        case 3: colour_bomb(cr, colour, cx, cy, r); break;
        case 4: {
            // Super piece: the jewel in a strong glow with rays behind it.
            Rgb c = lighten(piece_colour(colour), 0.45);
            cairo_save(cr);
            // Twelve wedges, one every 30 degrees and 0.24 radians wide. After the move to the
            // centre, cairo_arc adds the line out to its start and closing adds the line back.
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, r * 1.12, a - 0.12, a + 0.12);
                cairo_close_path(cr);
            }
            set_rgb(cr, c, 0.6);
            // One fill for all the rays keeps their transparency even where they meet at the
            // centre.
            cairo_fill(cr);
            cairo_restore(cr);
            // This order matters: the white glow softens the rays, and the jewel then covers the
            // bright middle of both.
            glow(cr, cx, cy, r * 1.12, {1, 1, 1}, 0.9);
            jewel(cr, colour, cx, cy, r * 0.84);
            break;
        }
    }
}

void piece_at(cairo_t* cr, int colour, int flag, double cx, double cy, double size) {
    // Drawn at the board's 80 pixels and scaled, so its fixed-width lines keep their proportions.
    cairo_save(cr);
    // The shift comes before the scale, so it is in the caller's units. With size 40 and centre
    // (100, 100) the origin moves to (80, 80), and the piece's own centre, 40 scaled by 0.5, lands
    // on 100.
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 80, size / 80);
    piece(cr, 80, 80, colour, flag);
    cairo_restore(cr);
}

// Side 0 is the left half and any other value the right. Both use the same crack points, scaled to
// the canvas, so the two pictures fit together exactly.
void piece_half(cairo_t* cr, int w, int h, int colour, int flag, int side) {
    // A jagged crack down the middle; each half keeps its side of the picture.
    const Point crack[7] = {{0.52, -0.02}, {0.44, 0.18}, {0.56, 0.36}, {0.45, 0.55},
                            {0.55, 0.72},  {0.47, 0.88}, {0.5, 1.02}};
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip outline runs one unit outside the canvas, and the crack likewise starts above it
    // and ends below. The outer edges of the half are therefore not softened by the clip's
    // antialiasing.
    cairo_move_to(cr, side == 0 ? -1 : w + 1, -1);
    for (Point p : crack) cairo_line_to(cr, p.x * w, p.y * h);
    cairo_line_to(cr, side == 0 ? -1 : w + 1, h + 1);
    cairo_close_path(cr);
    cairo_clip(cr);
    piece(cr, w, h, colour, flag);
    cairo_new_path(cr);
    // The bright edge moves 1.5 units into the half being drawn; centred on the crack, the clip
    // would cut away half its width. At w = 80 the crack's top point is 41.6, so the left half
    // draws at 40.1 and the right at 43.1.
    for (Point p : crack) cairo_line_to(cr, p.x * w + (side == 0 ? -1.5 : 1.5), p.y * h);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void super_overlay(cairo_t* cr, int w, int h, int colour) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.42;
    Rgb c = lighten(piece_colour(colour), 0.6);
    // A halo ring with short rays and a twinkle: it pulses over the base, so the middle stays open.
    path_circle(cr, cx, cy, r);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.18, 0.5);
    cairo_set_line_width(cr, 7);
    // The dark ring is 7 wide and the bright one on top 4, leaving 1.5 of dark edge inside and
    // outside.
    cairo_stroke_preserve(cr);
    set_vertical(cr, cy - r, cy + r, {{0, {1, 1, 1}}, {1, hex(0xffd23a)}});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        // Rays start 3 units beyond the ring's centre line. Even ones point up, down, left and
        // right and reach 10 out; the diagonal ones reach 6.
        cairo_move_to(cr, cx + std::sin(a) * (r + 3), cy - std::cos(a) * (r + 3));
        cairo_line_to(cr, cx + std::sin(a) * (r + (i % 2 ? 6 : 10)),
                      cy - std::cos(a) * (r + (i % 2 ? 6 : 10)));
    }
    set_rgb(cr, c);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Two twinkles at opposite corners, each about 0.99 r from the centre, so they sit on the ring
    // itself.
    for (Point p : {Point{cx + r * 0.7, cy - r * 0.7}, Point{cx - r * 0.72, cy + r * 0.68}}) {
        glow(cr, p.x, p.y, 10, {1, 1, 1}, 0.8);
        path_star(cr, p.x, p.y, 9, 4, 0.25);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

void booster_piece(cairo_t* cr, int w, int h, int k) {
    // Only the centre follows w and h. The glow radius and the icon size are fixed, so a smaller
    // canvas would crop the picture, not shrink it.
    double cx = w / 2.0, cy = h / 2.0;
    glow(cr, cx, cy, 50, hex(0xfff3b0), 0.7);
    booster_icon(cr, k, cx, cy, 94);
}

void drop_item(cairo_t* cr, int w, int h, int kind) {
    double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
    cairo_save(cr);
    // Drawn before the scale below, because its centre and radius are in canvas units. A kind
    // outside 0 to 4 leaves just this glow.
    glow(cr, cx, cy, s * 0.5, hex(0xfff8d0), 0.55);
    cairo_translate(cr, cx, cy);
    // From here on the items use one coordinate box, -40 to 40 about the centre. On a 56-unit
    // canvas the scale is 0.7 and line widths shrink along with the shapes.
    cairo_scale(cr, s / 80.0, s / 80.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb ink = hex(0x3a1a08);
    // Outlines and fills the path the caller has just built, then leaves it empty for the next
    // part. Ink goes first, so the fill hides its inner half and 1.6 stays visible. y0 and y1 are
    // the top and bottom of the colour blend, given in item coordinates.
    auto outline_fill = [&](Rgb top, Rgb bottom, double y0, double y1) {
        set_rgb(cr, ink);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        set_vertical(cr, y0, y1, {{0, top}, {1, bottom}});
        cairo_fill(cr);
    };
    switch (kind) {
        case 0: {  // crown
            cairo_move_to(cr, -28, 20);
            cairo_line_to(cr, -31, -14);
            cairo_line_to(cr, -16, 0);
            cairo_line_to(cr, 0, -24);
            cairo_line_to(cr, 16, 0);
            cairo_line_to(cr, 31, -14);
            cairo_line_to(cr, 28, 20);
            cairo_close_path(cr);
            outline_fill(hex(0xfff2a0), hex(0xf0a010), -24, 20);
            // The band is drawn after the crown's body and overlaps its lower edge, hiding the
            // outline there.
            path_rounded_rect(cr, -29, 14, 58, 10, 3);
            outline_fill(hex(0xffd84a), hex(0xd08000), 14, 24);
            // The pearls are centred 2 units above the three points of the crown, so they look set
            // on the tips.
            const Point tips[3] = {{-31, -16}, {0, -26}, {31, -16}};
            for (Point p : tips) {
                path_circle(cr, p.x, p.y, 4.5);
                outline_fill(hex(0xffffff), hex(0xffd23a), p.y - 4, p.y + 4);
            }
            const Rgb jewels[3] = {hex(0xf0283c), hex(0x2e7bff), hex(0x2fc23a)};
            for (int i = 0; i < 3; ++i) {
                path_circle(cr, -16 + 16 * i, 8, 4.5);
                fill_outlined(cr, jewels[i], {ink, 1.5});
            }
            break;
        }
        case 1: {  // treasure chest
            path_rounded_rect(cr, -30, -4, 60, 32, 4);
            outline_fill(hex(0xc07a3a), hex(0x7a3e12), -4, 28);
            cairo_new_path(cr);
            cairo_move_to(cr, -30, -4);
            // The lid starts and ends on the box's top edge at -4. Its control points are at -28,
            // but such a curve covers only three quarters of that distance, so the lid peaks at
            // -22.
            cairo_curve_to(cr, -30, -28, 30, -28, 30, -4);
            cairo_close_path(cr);
            outline_fill(hex(0xd8904a), hex(0x8a4a18), -24, -4);
            for (double x : {-20.0, 20.0}) {
                // The straps come after box and lid and run from -21 down to the box's bottom at
                // 28, tying both parts together. The lock is then drawn above them.
                cairo_rectangle(cr, x - 4, -21, 8, 49);
                outline_fill(hex(0xffe27a), hex(0xd49010), -21, 28);
            }
            path_rounded_rect(cr, -7, -9, 14, 16, 3);
            outline_fill(hex(0xfff2a0), hex(0xe0a020), -9, 7);
            path_circle(cr, 0, -2, 2.5);
            set_rgb(cr, ink);
            cairo_fill(cr);
            glow(cr, 0, -6, 16, hex(0xfff6b0), 0.6);
            break;
        }
        case 2: {  // acorn
            // The nut is drawn first, from -6 down, and the cap, which reaches down to -2, then
            // covers its upper edge.
            cairo_move_to(cr, -20, -6);
            cairo_curve_to(cr, -22, 18, -6, 30, 0, 32);
            cairo_curve_to(cr, 6, 30, 22, 18, 20, -6);
            cairo_close_path(cr);
            outline_fill(hex(0xe8a45a), hex(0xa85a1a), -6, 32);
            path_rounded_rect(cr, -26, -20, 52, 18, 9);
            outline_fill(hex(0x9a6a3a), hex(0x5a3614), -20, -2);
            for (int i = 0; i < 5; ++i) {
                // Five scores, 10 apart, each leaning 4 to the left, suggest the cap's scales.
                // They share one path and are stroked together.
                cairo_move_to(cr, -20 + i * 10, -18);
                cairo_line_to(cr, -24 + i * 10, -4);
            }
            set_rgb(cr, hex(0x3a2008), 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -20);
            cairo_curve_to(cr, 0, -28, 6, -30, 8, -31);
            set_rgb(cr, ink);
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            path_circle(cr, -9, 6, 4);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
            break;
        }
        case 3: {  // cherries
            // Both stems meet at (4, -28), where the leaf also begins. They are drawn before the
            // cherries, whose discs hide the lower ends: the left stem starts at y = 8 and its
            // cherry covers 3 to 29.
            cairo_move_to(cr, -13, 8);
            cairo_curve_to(cr, -10, -10, 0, -22, 4, -28);
            cairo_move_to(cr, 15, 12);
            cairo_curve_to(cr, 14, -6, 8, -20, 4, -28);
            set_rgb(cr, hex(0x3a5a10));
            cairo_set_line_width(cr, 4.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_move_to(cr, 4, -28);
            cairo_curve_to(cr, 14, -36, 26, -30, 28, -24);
            cairo_curve_to(cr, 18, -20, 10, -22, 4, -28);
            outline_fill(hex(0x8ae04a), hex(0x3a9a1a), -34, -20);
            for (Point p : {Point{-14, 16}, Point{15, 19}}) {
                path_circle(cr, p.x, p.y, 13);
                outline_fill(hex(0xff6a6a), hex(0xb00a1a), p.y - 13, p.y + 13);
                path_circle(cr, p.x - 5, p.y - 5, 3.5);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                cairo_fill(cr);
            }
            break;
        }
        case 4: {  // mushroom
            path_rounded_rect(cr, -11, -2, 22, 32, 9);
            outline_fill(hex(0xfffaf0), hex(0xe6d6b8), -2, 30);
            cairo_new_path(cr);
            cairo_move_to(cr, -32, 4);
            // The cap comes after the stem to hide its top. The lower edge of the cap bulges down
            // to 8.5, well past the stem's start at -2.
            cairo_curve_to(cr, -34, -30, 34, -30, 32, 4);
            cairo_curve_to(cr, 16, 10, -16, 10, -32, 4);
            cairo_close_path(cr);
            outline_fill(hex(0xff6a5a), hex(0xc01a1a), -26, 8);
            for (Point p : {Point{-16, -8}, Point{4, -17}, Point{18, -4}, Point{-2, -2}}) {
                // Just the spot at y = -17 passes the test and gets the larger radius.
                path_circle(cr, p.x, p.y, p.y < -12 ? 5 : 4);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
            }
            break;
        }
    }
    // Undoes the move and scale, along with the line caps that some of the items set.
    cairo_restore(cr);
}

void ice(cairo_t* cr, int w, int h, bool thick) {
    // Base opacity of the sheet; it stays below 1 so whatever lies beneath shows through. The
    // brightest corner adds 0.15: 0.51 for thin ice, 0.75 for thick.
    double a = thick ? 0.6 : 0.36;
    path_rounded_rect(cr, 2, 2, w - 4, h - 4, 9);
    set_linear(
        cr, 0, 0, w, h,
        {{0, hex(0xf4feff), a + 0.15}, {0.5, hex(0xaee8ff), a}, {1, hex(0x6cc8f4), a + 0.1}});
    cairo_fill_preserve(cr);
    set_rgb(cr, hex(0xffffff), thick ? 0.95 : 0.7);
    cairo_set_line_width(cr, thick ? 4 : 2.5);
    cairo_stroke(cr);
    // The stroke above emptied the path, so the frame is built again. This thin blue line runs
    // along the middle of the white one and keeps the edge visible on pale pieces.
    path_rounded_rect(cr, 2, 2, w - 4, h - 4, 9);
    set_rgb(cr, hex(0x2a7ab8), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Glints.
    cairo_move_to(cr, 12, 30);
    // Glints, crystals and cracks have fixed positions reaching to about 72, laid out for an
    // 80-unit cell. Only the frame follows w and h.
    cairo_line_to(cr, 30, 12);
    cairo_move_to(cr, 14, 44);
    cairo_line_to(cr, 44, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, thick ? 0.8 : 0.55);
    cairo_set_line_width(cr, thick ? 4 : 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (thick) {
        // Frost crystals in the corners.
        for (Point p : {Point{64, 18}, Point{18, 64}, Point{60, 60}}) {
            for (int i = 0; i < 3; ++i) {
                // Three lines of length 12 through one point, 60 degrees apart, make a six-armed
                // crystal.
                double ang = i * M_PI / 3;
                cairo_move_to(cr, p.x - std::cos(ang) * 6, p.y - std::sin(ang) * 6);
                cairo_line_to(cr, p.x + std::cos(ang) * 6, p.y + std::sin(ang) * 6);
            }
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    } else {
        // Thin ice is already cracked.
        cairo_move_to(cr, 40, 40);
        // Four cracks spread from (40, 40). Each begins with its own move back to that point, so
        // the end of one is not joined to the start of the next.
        cairo_line_to(cr, 52, 26);
        cairo_line_to(cr, 66, 22);
        cairo_move_to(cr, 40, 40);
        cairo_line_to(cr, 30, 56);
        cairo_line_to(cr, 34, 70);
        cairo_move_to(cr, 40, 40);
        cairo_line_to(cr, 60, 50);
        cairo_line_to(cr, 72, 64);
        cairo_move_to(cr, 40, 40);
        cairo_line_to(cr, 18, 38);
        stroke_edged(cr, {hex(0x1a5a9a), 2.2, 0.7}, {{1, 1, 1}, 1, 0.7});
    }
}

// which is 2 for the highlight and 0 for the exit; any other value draws the spawn marker.
void marker(cairo_t* cr, int w, int h, int which) {
    double cx = w / 2.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (which == 2) {
        // Highlight: a glowing gold frame round the cell.
        for (int i = 4; i >= 1; --i) {
            path_rounded_rect(cr, 4, 4, w - 8, h - 8, 12);
            set_rgb(cr, hex(0xffe060), 0.18);
            // Four strokes of widths 12, 9, 6 and 3 lie on the same outline. Each has opacity
            // 0.18, and where all overlap they build up to about 0.55, so the glow fades outwards
            // without a gradient.
            cairo_set_line_width(cr, i * 3);
            cairo_stroke(cr);
        }
        path_rounded_rect(cr, 4, 4, w - 8, h - 8, 12);
        set_rgb(cr, hex(0xfff6c0));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        return;
    }
    // Exit: a green arrow at the bottom, pointing out of the board. Spawn: blue chevrons at the
    // top, pointing in.
    bool exit = which == 0;
    Rgb c = exit ? hex(0x3ae05a) : hex(0x4ab4ff);
    // Top of the first chevron. The second is 10 lower and each is 11 deep, so the exit's last tip
    // is 9 above the bottom edge and the spawn's is 27 below the top.
    double y0 = exit ? h - 30.0 : 6.0;
    // A coloured wash that is strongest at the board's edge and gone 40 units in. The gradient
    // starts at h and runs up for the exit, and starts at 0 and runs down for the spawn.
    set_vertical(cr, exit ? h : 0, exit ? h - 40.0 : 40.0, {{0, c, 0.55}, {1, c, 0}});
    cairo_rectangle(cr, 0, exit ? h - 40.0 : 0, w, 40);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        // Both markers can share one downward chevron: out of the board at the bottom and into it
        // at the top are the same direction.
        double y = y0 + i * 10;
        cairo_move_to(cr, cx - 13, y);
        cairo_line_to(cr, cx, y + 11);
        cairo_line_to(cr, cx + 13, y);
    }
    stroke_edged(cr, {{0.05, 0.1, 0.2}, 8, 0.8}, {lighten(c, 0.5), 4.5});
}

void tile(cairo_t* cr, int w, int h) {
    // Fills the whole cell so neighbouring tiles join into one board; the bevel draws the grid.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.32, 0.62);
    cairo_fill(cr);
    // The lighter panel is inset by 3, so two neighbouring tiles leave a dark band 6 wide between
    // their panels.
    cairo_rectangle(cr, 3, 3, w - 6, h - 6);
    set_vertical(cr, 0, h, {{0, {0.3, 0.32, 0.62}, 0.32}, {1, {0.18, 0.18, 0.45}, 0.2}});
    cairo_fill(cr);
    // The half-unit offset centres the one-unit line within a pixel. On whole coordinates it would
    // spread over two pixels and look blurred.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 0.55, 0.6, 1, 0.22);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void spinner(cairo_t* cr, int w, int h) {
    // The margin of 6 holds the outer half of the widest stroke, 5 units, with one to spare.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 6;
    // Twelve segments that brighten round the circle: the rotation shows.
    for (int i = 0; i < 12; ++i) {
        // Trimming 0.06 radians at both ends leaves a gap of 0.12 between segments.
        double a0 = i * M_PI / 6 + 0.06, a1 = (i + 1) * M_PI / 6 - 0.06;
        // Runs from 1/12 to 1 and drives both colour and opacity: the first segment's opacity is
        // about 0.31, the last one's is 1.
        double t = (i + 1) / 12.0;
        // Without an empty path, cairo_arc would draw a line from the current point to its own
        // start.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        Rgb c = mix(hex(0xffd23a), hex(0xffffff), t);
        stroke_edged(cr, {{0.1, 0.05, 0.18}, 10, 0.45 * t}, {c, 6, 0.25 + 0.75 * t});
    }
}

void light_dot(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0;
    set_radial(cr, cx, cy, 0, cx, cy, w / 2.0,
               {{0, {1, 1, 1}}, {0.45, {1, 1, 1}, 0.9}, {1, {1, 1, 1}, 0}});
    // Painting the whole canvas needs no outline, because the last stop is fully transparent and
    // the dot fades out at half the width.
    cairo_paint(cr);
}

void flash(cairo_t* cr, int w, int h, int variant) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    glow(cr, cx, cy, r, hex(0xfff0a0), 0.8);
    // Eight points stand 45 degrees apart, so a turn of 22.5 puts this variant's points in the
    // gaps of the other. Shown in turn, the two twinkle.
    double turn = variant ? M_PI / 8 : 0;
    path_star(cr, cx, cy, r * (variant ? 0.95 : 0.8), 8, 0.22, turn);
    set_radial(cr, cx, cy, 0, cx, cy, r,
               {{0, {1, 1, 1}}, {0.5, hex(0xfff3b0)}, {1, hex(0xffc21a), 0.6}});
    cairo_fill(cr);
    if (variant) {
        path_circle(cr, cx, cy, r * 0.62);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    path_circle(cr, cx, cy, r * 0.22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void beam(cairo_t* cr, int w, int h, bool vertical, int frame) {
    cairo_save(cr);
    if (vertical) {
        // Lets one horizontal drawing serve both directions. After the move and the quarter turn,
        // a local point (x, y) lands at (w - y, x) on the canvas. On a canvas 40 wide and 200
        // high, local (200, 40) becomes (0, 200).
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, M_PI / 2);
        // After the swap, w is the beam's length and h its thickness, as the rest of the code
        // expects. The swap must follow the translate, which needs the original width.
        std::swap(w, h);
    }
    // Uniform along its length: the effect stretches it to the cleared span.
    double cy = h / 2.0, core = 6 + 2 * frame;
    // The profile across the beam is symmetrical about 0.5. The bright core grows with the frame:
    // at h = 80 and frame 0 its edges are at 0.425 and 0.575. Keep core below 0.2 h, or it passes
    // the outer glow's stops at 0.3 and 0.7.
    set_vertical(cr, 0, h,
                 {{0, {0.2, 0.8, 1}, 0},
                  {0.3, {0.3, 0.85, 1}, 0.45},
                  {0.5 - core / h, {0.85, 0.97, 1}, 0.95},
                  {0.5, {1, 1, 1}},
                  {0.5 + core / h, {0.85, 0.97, 1}, 0.95},
                  {0.7, {0.3, 0.85, 1}, 0.45},
                  {1, {0.2, 0.8, 1}, 0}});
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // Crackling sparks that move from frame to frame.
    Dice dice(17 + frame);
    for (int i = 0; i < 7; ++i) {
        // Each spark takes its numbers in a fixed order: x, y, then size. Adding or moving a call
        // changes every later spark in the frame.
        double x = dice.uniform(6, w - 6), y = cy + dice.uniform(-h * 0.28, h * 0.28);
        path_star(cr, x, y, dice.uniform(4, 8), 4, 0.3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void hand(cairo_t* cr, int w, int h) {
    // A white glove pointing up; the fingertip touches the top edge at the centre.
    (void)h;
    double cx = w / 2.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Builds the whole glove as one path. It is called twice because the stroke uses the path up.
    auto shapes = [&] {
        path_rounded_rect(cr, cx - 9, 1, 18, 56, 9);     // index finger
        path_rounded_rect(cr, cx - 26, 40, 52, 44, 14);  // palm with folded fingers
        cairo_new_sub_path(cr);                          // thumb
        cairo_move_to(cr, cx - 24, 66);
        cairo_curve_to(cr, cx - 40, 58, cx - 38, 44, cx - 30, 42);
        cairo_curve_to(cr, cx - 24, 42, cx - 18, 52, cx - 14, 60);
        cairo_close_path(cr);
        path_rounded_rect(cr, cx - 22, 80, 44, 18, 5);  // cuff
    };
    shapes();
    set_rgb(cr, hex(0x2a1440));
    cairo_set_line_width(cr, 6);
    // All outlines are stroked before anything is filled. The fill then hides the lines where
    // finger, palm, thumb and cuff overlap, leaving a single contour 3 units wide round the hand.
    cairo_stroke(cr);
    shapes();
    set_linear(cr, cx - 26, 0, cx + 26, 0, {{0, hex(0xffffff)}, {1, hex(0xdcd8ec)}});
    cairo_fill(cr);
    // Knuckle folds and the cuff seam.
    for (int i = 0; i < 3; ++i) {
        double x = cx - 4 + i * 9;
        cairo_move_to(cr, x, 46);
        cairo_line_to(cr, x, 58);
    }
    cairo_move_to(cr, cx - 22, 84);
    cairo_line_to(cr, cx + 22, 84);
    set_rgb(cr, hex(0x8a84a8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A pale patch near the tip serves as the fingernail.
    path_rounded_rect(cr, cx - 4, 6, 8, 14, 4);
    cairo_set_source_rgba(cr, 0.85, 0.8, 0.95, 0.9);
    cairo_fill(cr);
}

void sunburst(cairo_t* cr, int w, int h) {
    // A ray widening upwards; it orbits a point below itself.
    double cx = w / 2.0;
    // The base is 6 wide and the top almost the full width.
    cairo_move_to(cr, cx - 3, h);
    cairo_line_to(cr, 2, 0);
    cairo_line_to(cr, w - 2, 0);
    cairo_line_to(cr, cx + 3, h);
    cairo_close_path(cr);
    // The gradient runs from the bottom up and ends transparent, so the wide end dissolves instead
    // of showing a hard edge.
    set_vertical(cr, h, 0,
                 {{0, {1, 1, 0.9}, 0.95}, {0.5, {1, 0.9, 0.4}, 0.6}, {1, {1, 0.8, 0.2}, 0}});
    cairo_fill(cr);
    cairo_move_to(cr, cx, h);
    // A brighter core line stops at 0.2 h. Its own gradient fades to nothing at the same height,
    // which hides the end.
    cairo_line_to(cr, cx, h * 0.2);
    set_vertical(cr, h, h * 0.2, {{0, {1, 1, 1}}, {1, {1, 1, 1}, 0}});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void praise(cairo_t* cr, int w, int h, const std::string& text, int mood) {
    // mood 0 small praise, 1 big praise, 2 hurry, 3 the start banner.
    Rgb top, bottom;
    switch (mood) {
        case 0: top = hex(0xfffbb0), bottom = hex(0x6ee040); break;
        case 1: top = hex(0xffe6ff), bottom = hex(0xff3ab4); break;
        case 2: top = hex(0xfff0a0), bottom = hex(0xff3a1a); break;
        default: top = hex(0xffffff), bottom = hex(0xffb000); break;
    }
    // The start banner uses larger letters: at h = 100, 62 against 56.
    double size = mood == 3 ? h * 0.62 : h * 0.56;
    if (mood == 1 || mood == 3) {
        for (int i = 0; i < 5; ++i) {
            // Five stars spread from 0.08 to 0.92 of the width, alternating low and high. They are
            // painted before the headline, so the letters stay on top.
            double x = w * (0.08 + 0.21 * i), y = h * ((i % 2) ? 0.18 : 0.82);
            path_star(cr, x, y, h * 0.08, 4, 0.3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill(cr);
        }
    }
    headline(cr, text, w / 2.0, h / 2.0, size, w - 24, top, bottom);
}

}  // namespace assetgen::art
