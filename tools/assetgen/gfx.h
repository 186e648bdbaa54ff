// Drawing toolkit of the asset generator: pictures, colours, text and the shapes every piece of
// art is built from.
//
// Depends on cairo (with its FreeType backend) and FreeType. All drawing happens in y-down pixel
// coordinates of the picture being drawn. Text uses the DejaVu faces loaded once by
// fonts_load(); cairo serialises its own use of each face, so pictures may be drawn on several
// threads at once. Nothing here reads the clock or an unseeded random source: the same calls
// give the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

// ---------------------------------------------------------------------------------------------
// Colours

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rrggbb);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// ---------------------------------------------------------------------------------------------
// Gradients. Each call makes the gradient the source of the next fill, stroke or paint; like any
// cairo source it is fixed to the user space in effect when it is set.

struct Stop {
    double at;  // 0 at the gradient's start, 1 at its end
    Rgb colour;
    double alpha = 1.0;
};

void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops);
// Top-to-bottom shading, the common case: from y0 down to y1.
inline void set_vertical(cairo_t* cr, double y0, double y1, std::initializer_list<Stop> stops) {
    set_linear(cr, 0, y0, 0, y1, stops);
}
// From the circle (x0, y0, r0), usually a small one off-centre where the light falls, out to the
// circle (x1, y1, r1).
void set_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<Stop> stops);

// ---------------------------------------------------------------------------------------------
// Pictures

// A premultiplied ARGB32 picture, cairo's native layout; starts fully transparent.
class Picture {
  public:
    Picture() = default;
    Picture(int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    // Premultiplied 0xAARRGGBB of one pixel (after flushing pending drawing).
    uint32_t pixel(int x, int y) const;
    const uint8_t* data() const;
    int stride() const;

  private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

// A cairo context on a picture, destroyed (and flushed) at the end of the scope.
class Pen {
  public:
    explicit Pen(Picture& picture);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    operator cairo_t*() const { return cr_; }

  private:
    cairo_t* cr_;
    cairo_surface_t* surface_;
};

// Paints `src` into `cr` with its top-left corner at (x, y).
void paint_picture(cairo_t* cr, const Picture& src, double x, double y, double alpha = 1.0);

// ---------------------------------------------------------------------------------------------
// Text

enum class Face { Bold, CondensedBold, Book, SerifBold };

// Loads the DejaVu faces from `font_dir`; false (with a message on stderr) when one is missing.
bool fonts_load(const std::string& font_dir);
void fonts_unload();
// Path of a face's file, for code that renders glyphs with FreeType directly.
std::string font_path(Face face);

struct TextStyle {
    Face face = Face::Bold;
    double size = 32;
    Rgb top{1, 1, 1};     // fill gradient from the top of the glyphs...
    Rgb bottom{1, 1, 1};  // ...to their baseline
    Rgb outline{0.12, 0.06, 0.2};
    double outline_width = 0;  // 0: no outline
    double shadow = 0;         // offset of a soft dark shadow below the text; 0: none
    double max_width = 0;      // shrink the size until the text fits; 0: no limit
};

enum class Align { Left, Centre, Right };

// Width of `text` in the style (after the shrink-to-fit rule).
double text_width(cairo_t* cr, std::string_view text, const TextStyle& style);
// Draws `text` with its vertical middle (of the capital letters) at y.
void draw_text(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style,
               Align align = Align::Centre);

// ---------------------------------------------------------------------------------------------
// Shapes (paths only; the caller fills or strokes)

void path_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void path_circle(cairo_t* cr, double cx, double cy, double r);
// A regular polygon of `n` corners, the first pointing at `angle` (radians, 0 = up).
void path_polygon(cairo_t* cr, double cx, double cy, double r, int n, double angle = 0);
// A star with `n` points, inner radius ratio `inner`.
void path_star(cairo_t* cr, double cx, double cy, double r, int n, double inner, double angle = 0);
// A heart centred at (cx, cy), `size` wide.
void path_heart(cairo_t* cr, double cx, double cy, double size);
// An ellipse with radii rx, ry about (cx, cy), turned by `angle` (radians, clockwise on screen).
void path_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);

// ---------------------------------------------------------------------------------------------
// Painting: the current path in the house manner, and the lights and shadows art is finished with

// One pass of a stroke.
struct Line {
    Rgb colour;
    double width;
    double alpha = 1.0;
};

// Fills the current path, strokes its edge over the fill and clears the path.
void fill_outlined(cairo_t* cr, Rgb fill, Line edge);
// Strokes the current path twice with round caps, the wide `edge` and then the `core` on it, and
// clears the path: a light line on a dark edge reads on any background.
void stroke_edged(cairo_t* cr, Line edge, Line core);

// Soft radial glow of `c`, fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
// Glossy white highlight ellipse across the upper part of a w x h box at (x, y).
void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.55);
// A flat white glint where the light catches a rounded body: a tilted ellipse.
void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha);
// The hard shadow a round body casts straight down: a dark disc `drop` below it.
void disc_shadow(cairo_t* cr, double cx, double cy, double r, double drop, double alpha);
// Blurred-looking shadow of a rounded rectangle, drawn as a few stacked translucent copies.
void soft_shadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                 double alpha = 0.35);

// Deterministic pseudo-random numbers for scattering decorations.
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next();
    double uniform(double lo, double hi);
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};

}  // namespace assetgen
