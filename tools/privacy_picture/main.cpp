// orvanta-privacy-picture: draws the privacy button's picture and writes the source file that
// carries it in the program (kexovo_lib/Classes/kx_privacy_picture.cpp), as shifted Base64 text
// of its PNG bytes. Run it again after changing the drawing:
//   build/bin/orvanta-privacy-picture kexovo_lib/Classes/kx_privacy_picture.cpp [preview.png]
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "kx_data.h"

namespace {

constexpr int kWidth = 248;
constexpr int kHeight = 64;

// Cairo hands over the PNG in pieces, in order; `out` is the string that drawPng passed in, and it
// grows with each call.
cairo_status_t appendBytes(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Adds the outline to the path without painting it, so the caller picks fill or stroke. It needs w
// of at least h, as the two half circles have a radius of h / 2.
void pill(cairo_t* cr, double x, double y, double w, double h) {
    const double r = h / 2;
    // Drops the current point; otherwise the first arc would be joined to it by a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, M_PI / 2);
    // Cairo joins this arc to the end of the first with a straight line, which is the bottom edge;
    // closing the path draws the top edge.
    cairo_arc(cr, x + r, y + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A small padlock left of the caption.
void padlock(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 3.2);
    cairo_set_source_rgb(cr, 0.16, 0.30, 0.52);
    // With y growing downwards, the angles from pi to 2 pi make the upper half circle. Its ends
    // sit at cy - 5, just where the body's rectangle begins.
    cairo_arc(cr, cx, cy - 5, 6.5, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 10, cy - 5, 20, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);
    cairo_arc(cr, cx, cy + 2, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

std::string drawPng() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);

    // Soft shadow, then the body with a light top and a rim.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    pill(cr, 4, 7, kWidth - 8, kHeight - 9);
    cairo_fill(cr);
    pill(cr, 3, 3, kWidth - 8, kHeight - 10);
    // The gradient spans y 3 to 57, the same as the body: it starts at 3 and is kHeight - 10 = 54
    // high. Change them together.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 3, 0, kHeight - 7);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.80, 0.87, 0.96);
    cairo_set_source(cr, body);
    // Keeps the path, since the rim below strokes the same outline.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go now.
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.33, 0.50, 0.76);
    cairo_stroke(cr);

    padlock(cr, 34, 30);

    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    const char* caption = "Privacy Policy";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, caption, &extents);
    // Centres the caption's ink in the 180 pixels from x = 56 on, right of the padlock. An ink
    // width of 160 starts at 56 + 10 = 66; taking off x_bearing makes the ink, not the pen
    // position, start there.
    const double x = 56 + (kWidth - 68 - extents.width) / 2 - extents.x_bearing;
    // Centres the ink on y = 31.5. y_bearing is negative for text above the baseline: with height
    // 20 and bearing -16 the baseline is 31.5 - 10 + 16 = 37.5.
    const double y = (kHeight - 7) / 2.0 + 3 - extents.height / 2 - extents.y_bearing;
    cairo_set_source_rgb(cr, 0.13, 0.24, 0.45);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, caption);

    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orvanta-privacy-picture OUT.cpp [PREVIEW.png]\n");
        return 2;
    }
    const std::string png = drawPng();
    if (png.empty()) {
        std::fprintf(stderr, "orvanta-privacy-picture: drawing failed\n");
        return 1;
    }
    const std::string text = kxBase64EncodeV2(png.data(), int(png.size()));
    std::ofstream out(argv[1], std::ios::binary);
    out << "// The privacy button's picture: a PNG as shifted Base64 text (version 2), written by\n"
           "// tools/privacy_picture (run it again to change the picture).\n"
           "#include \"KXMenuAndroidPrivacyPolicy.h\"\n\n"
           "const char* const KXMenuAndroidPrivacyPolicy::kPictureText =\n";
    constexpr size_t kLine = 90;
    // The compiler joins neighbouring string literals, so the pieces read as one text. 200
    // characters give lines of 90, 90 and 20, and the last one, where i + kLine reaches the end,
    // carries the semicolon.
    for (size_t i = 0; i < text.size(); i += kLine)
        out << "    \"" << text.substr(i, kLine) << "\""
            << (i + kLine >= text.size() ? ";\n" : "\n");
    if (!out) {
        std::fprintf(stderr, "orvanta-privacy-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) std::ofstream(argv[2], std::ios::binary) << png;
    std::printf("%s: %zu characters of text for %zu PNG bytes (%d x %d)\n", argv[1], text.size(),
                png.size(), kWidth, kHeight);
    return 0;
}
