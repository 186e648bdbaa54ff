/*
 * Turns colours, text and shapes into cairo calls on ARGB32 surfaces. A Picture owns its surface,
 * a Pen opens a context on it, and the path functions append outlines for the painting functions
 * to fill or stroke. Text relies on a process-wide table of faces: fonts_load fills it before text
 * is measured or drawn, and fonts_unload clears it once no cairo objects remain. Measuring and
 * drawing share one shrink-to-fit step, so both arrive at the same size.
 */
#include "gfx.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace assetgen {

Rgb hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void set_rgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace {

// Takes over the caller's reference to p, which is why the callers pass a newly created pattern
// and never destroy it.
void set_gradient(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);  // the context holds its own reference while it is the source
}

}  // namespace

void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops) {
    set_gradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void set_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<Stop> stops) {
    set_gradient(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

// ---------------------------------------------------------------------------------------------

Picture::Picture(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Picture::~Picture() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left with a null surface, so its destructor releases nothing and the surface keeps
// a single owner.
Picture::Picture(Picture&& o) noexcept
    : surface_(std::exchange(o.surface_, nullptr)), width_(o.width_), height_(o.height_) {}

Picture& Picture::operator=(Picture&& o) noexcept {
    if (this != &o) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(o.surface_, nullptr);
        width_ = o.width_;
        height_ = o.height_;
    }
    return *this;
}

const uint8_t* Picture::data() const {
    // Cairo requires a flush before its pixel memory is read directly, since drawing may still be
    // pending.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Picture::stride() const { return cairo_image_surface_get_stride(surface_); }

uint32_t Picture::pixel(int x, int y) const {
    // The stride counts bytes, so the row is found on a byte pointer before the cast to 32-bit
    // pixels. x and y must lie inside the picture.
    const uint8_t* row = data() + static_cast<size_t>(y) * stride();
    return reinterpret_cast<const uint32_t*>(row)[x];
}

Pen::Pen(Picture& picture) : cr_(cairo_create(picture.surface())), surface_(picture.surface()) {}

// The Picture must outlive its Pen: once the context drops its reference, the flush still needs
// the surface that the Picture owns.
Pen::~Pen() {
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
}

void paint_picture(cairo_t* cr, const Picture& src, double x, double y, double alpha) {
    cairo_save(cr);
    cairo_set_source_surface(cr, src.surface(), x, y);
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Fonts: one FreeType face per style, shared by every thread through cairo, which locks a face
// while it renders from it.

namespace {

struct LoadedFace {
    const char* file;
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

FT_Library g_library = nullptr;
std::string g_font_dir;
// Indexed by the value of Face, so the order here must match that enum.
std::array<LoadedFace, 4> g_faces{{{"DejaVuSans-Bold.ttf"},
                                   {"DejaVuSansCondensed-Bold.ttf"},
                                   {"DejaVuSans.ttf"},
                                   {"DejaVuSerif-Bold.ttf"}}};

// Cairo identifies user data by the key's address, not its contents.
const cairo_user_data_key_t k_face_key{};

void release_ft_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_options_t* text_options() {
    // Unhinted outlines with grey antialiasing: glyph shapes then depend only on the font file.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

}  // namespace

bool fonts_load(const std::string& font_dir) {
    g_font_dir = font_dir;
    if (FT_Init_FreeType(&g_library) != 0) {
        std::fprintf(stderr, "orvanta-assetgen: FreeType did not start\n");
        return false;
    }
    for (LoadedFace& f : g_faces) {
        std::string path = font_dir + "/" + f.file;
        if (FT_New_Face(g_library, path.c_str(), 0, &f.ft) != 0) {
            std::fprintf(stderr, "orvanta-assetgen: cannot open font %s\n", path.c_str());
            return false;
        }
        f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, 0);
        // Ties the FreeType face's life to the cairo face. Cairo's caches may hold the face after
        // our own reference is gone, so closing it directly could leave them with a dangling
        // pointer.
        cairo_font_face_set_user_data(f.cairo, &k_face_key, f.ft, release_ft_face);
    }
    return true;
}

void fonts_unload() {
    for (LoadedFace& f : g_faces) {
        if (f.cairo) cairo_font_face_destroy(f.cairo);  // the last reference closes the FT face
        f.cairo = nullptr;
        f.ft = nullptr;
    }
    // Drops cairo's cached fonts, and with them the last face references, while the FreeType
    // library they belong to is still open. Cairo allows this call only when no cairo objects are
    // in use, so pictures and contexts must be gone by now.
    cairo_debug_reset_static_data();
    if (g_library) FT_Done_FreeType(g_library);
    g_library = nullptr;
}

std::string font_path(Face face) { return g_font_dir + "/" + g_faces[static_cast<int>(face)].file; }

namespace {

// The selection stays on the context afterwards. write_bitmap_font depends on this when it calls
// text_width and then uses cairo's own text functions.
void select_font(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, g_faces[static_cast<int>(face)].cairo);
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, text_options());
}

double fitted_size(cairo_t* cr, std::string_view text, const TextStyle& s) {
    // A string_view need not end in a null byte, but cairo expects a C string.
    std::string str(text);
    select_font(cr, s.face, s.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, str.c_str(), &e);
    double width = e.x_advance + s.outline_width;
    // Scales the size by the ratio of limit to measured width: size 32 measuring 200 against a
    // limit of 100 becomes 16.
    if (s.max_width > 0 && width > s.max_width) return s.size * s.max_width / width;
    return s.size;
}

}  // namespace

double text_width(cairo_t* cr, std::string_view text, const TextStyle& style) {
    double size = fitted_size(cr, text, style);
    select_font(cr, style.face, size);
    std::string str(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, str.c_str(), &e);
    return e.x_advance;
}

void draw_text(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
               Align align) {
    std::string str(text);
    cairo_save(cr);
    double size = fitted_size(cr, text, style);
    select_font(cr, style.face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, str.c_str(), &e);
    double left = x;
    // Alignment uses the advance, not the inked box, so side bearings count as part of the text.
    if (align == Align::Centre) left = x - e.x_advance / 2;
    if (align == Align::Right) left = x - e.x_advance;
    // Capital height of DejaVu is 0.73 em: centring on it keeps mixed captions on one line.
    double cap = 0.73 * size;
    // With size 100 and y = 50, cap is 73 and the baseline falls at 86.5, so capitals span 13.5 to
    // 86.5.
    double base = y + cap / 2;

    if (style.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, left, base + style.shadow);
        cairo_text_path(cr, str.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        if (style.outline_width > 0) {
            // A stroke is centred on the path, so twice the width leaves outline_width showing
            // outside the glyph; 2.5 needs a stroke of 5.
            cairo_set_line_width(cr, style.outline_width * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left, base);
    cairo_text_path(cr, str.c_str());
    if (style.outline_width > 0) {
        set_rgb(cr, style.outline);
        cairo_set_line_width(cr, style.outline_width * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke goes first and keeps the path, so the fill then covers the inner half of the
        // outline and the letters keep their full weight.
        cairo_stroke_preserve(cr);
    }
    // The gradient spans only the capital height. Cairo extends the end colours beyond it, so
    // descenders take the bottom colour.
    set_vertical(cr, base - cap, base, {{0, style.top}, {1, style.bottom}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------

void path_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: r = 8 on a box 10 high becomes 5, which gives
    // semicircular ends.
    r = std::min({r, w / 2, h / 2});
    // Starting a sub-path avoids a line from the previous current point to the first arc. The
    // straight sides come from cairo joining each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void path_circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void path_polygon(cairo_t* cr, double cx, double cy, double r, int n, double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        double a = angle + 2 * M_PI * i / n;
        // Sine for x and negated cosine for y put angle 0 at the top, and corners run clockwise.
        // With n = 4 and r = 10 the offsets are (0, -10), (10, 0), (0, 10), (-10, 0).
        cairo_line_to(cr, cx + r * std::sin(a), cy - r * std::cos(a));
    }
    cairo_close_path(cr);
}

void path_star(cairo_t* cr, double cx, double cy, double r, int n, double inner, double angle) {
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate, so n = 5 makes ten corners 36 degrees apart, the even
    // ones at full radius.
    for (int i = 0; i < 2 * n; ++i) {
        double a = angle + M_PI * i / n;
        double rr = (i % 2 == 0) ? r : r * inner;
        cairo_line_to(cr, cx + rr * std::sin(a), cy - rr * std::cos(a));
    }
    cairo_close_path(cr);
}

void path_heart(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, curves up the left side to the notch, then mirrors back down the
    // right. For size 20 the tip is 9.5 below cy and the notch 4.5 above it.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.1, cx - s * 1.05, cy - s * 0.95, cx,
                   cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.05, cy - s * 0.95, cx + s * 1.25, cy + s * 0.1, cx,
                   cy + s * 0.95);
    cairo_close_path(cr);
}

void path_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    path_circle(cr, 0, 0, 1);
    // Restoring the matrix keeps the path, so a later stroke has an even width instead of one
    // stretched by rx and ry. Both radii must be non-zero, because cairo rejects a singular
    // matrix.
    cairo_restore(cr);
}

void fill_outlined(cairo_t* cr, Rgb fill, Line edge) {
    set_rgb(cr, fill);
    cairo_fill_preserve(cr);
    set_rgb(cr, edge.colour, edge.alpha);
    // Half the edge lies outside the shape: a width of 4 enlarges it by 2 on every side.
    cairo_set_line_width(cr, edge.width);
    cairo_stroke(cr);
}

// The visible rim is half the difference in widths, so 8 under 4 shows 2 on each side. The round
// cap setting remains on the context.
void stroke_edged(cairo_t* cr, Line edge, Line core) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_rgb(cr, edge.colour, edge.alpha);
    cairo_set_line_width(cr, edge.width);
    cairo_stroke_preserve(cr);
    set_rgb(cr, core.colour, core.alpha);
    cairo_set_line_width(cr, core.width);
    cairo_stroke(cr);
}

// The middle stop makes the light fall off quickly: at alpha 1 it is down to 0.55 by 35% of the
// radius. Expects an empty current path, since the fill would include anything already there.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    set_radial(cr, cx, cy, 0, cx, cy, r, {{0, c, alpha}, {0.35, c, alpha * 0.55}, {1, c, 0}});
    path_circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // Spans 6% to 50% of the height, ending where the gradient does. The path is not part of
    // cairo's saved state, so building it before the save is fine.
    path_ellipse(cr, x + w / 2, y + h * 0.28, w * 0.42, h * 0.22);
    cairo_save(cr);
    set_vertical(cr, y, y + h * 0.5, {{0, {1, 1, 1}, alpha}, {1, {1, 1, 1}, 0.02}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double angle,
               double alpha) {
    path_ellipse(cr, cx, cy, rx, ry, angle);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// Draw this before the body: it is a full disc, and the body must cover all but the crescent
// below.
void disc_shadow(cairo_t* cr, double cx, double cy, double r, double drop, double alpha) {
    path_circle(cr, cx, cy + drop, r);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
}

void soft_shadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                 double alpha) {
    const int steps = 6;
    // Goes from the largest copy to the smallest, so the darkness builds up towards the middle. A
    // spread of 12 grows the box by 12, 10, 8, 6, 4 and 2, with each copy shifted down by 6.
    for (int i = steps; i >= 1; --i) {
        double g = spread * i / steps;
        path_rounded_rect(cr, x - g, y - g + spread * 0.5, w + 2 * g, h + 2 * g, r + g);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_fill(cr);
    }
}

// Each call advances the shared state, so adding or removing a draw changes every later number
// from the same Dice.
uint32_t Dice::next() {
    // xorshift32: small, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Dividing by 2^32 keeps the fraction below 1; a draw of 2^31 between 10 and 20 gives 15.
double Dice::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

}  // namespace assetgen
