// Review pictures: a contact sheet per sprite sheet (every frame with its name) and mock-ups of
// the main screens on the 768 x 1280 reference window, composed from the frames at the places
// the layout table gives them, with sample values where the code writes text.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "art.h"
#include "map_path.h"
#include "pack.h"
#include "png_out.h"

namespace assetgen {

namespace {

// Both maps are keyed by frame name and filled in write_previews before anything is drawn. The
// pictures are copies cut from the packed textures, while the definitions are borrowed pointers.
// Drawing code looks names up with at(), so a name that no sheet holds throws instead of leaving a
// blank.
struct Library {
    std::map<std::string, Picture> pictures;
    std::map<std::string, const FrameDef*> defs;
};

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The loops may start a square that sticks out when a side is not a multiple of 12, and the
    // clip trims it.
    cairo_clip(cr);
    for (int j = 0; j * 12 < h; ++j)
        for (int i = 0; i * 12 < w; ++i) {
            cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
            double v = ((i + j) % 2) ? 0.36 : 0.44;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void small_text(cairo_t* cr, const std::string& text, double x, double y, double max_w) {
    TextStyle s;
    s.face = Face::Book;
    s.size = 13;
    s.max_width = max_w;
    draw_text(cr, text, x, y, s);
}

bool contact_sheet(const BuiltSheet& sheet, const Library& lib, const std::string& path) {
    const int cell = 200, label = 22, cols = 7;
    const int n = static_cast<int>(sheet.frames.size());
    // Rounds up, so a partly filled last row still gets its space: 15 frames give (15 + 6) / 7 = 3
    // rows. The extra 40 pixels of height hold the title.
    const int rows = (n + cols - 1) / cols;
    Picture out(cols * cell, rows * (cell + label) + 40);
    Pen cr(out);
    cairo_set_source_rgb(cr, 0.14, 0.14, 0.18);
    cairo_paint(cr);
    char title[128];
    std::snprintf(title, sizeof title, "%s.plist  -  %d frames  -  texture %dx%d",
                  sheet_name(sheet.sheet), n, sheet.texture.width(), sheet.texture.height());
    TextStyle t;
    t.size = 20;
    draw_text(cr, title, 12, 20, t, Align::Left);
    for (int i = 0; i < n; ++i) {
        const FrameDef& f = *sheet.frames[i].def;
        const Picture& p = lib.pictures.at(f.name);
        // Frames fill each row from the left. Frame 9 falls in column 2 of row 1, at x = 400 and y
        // = 40 + 222 = 262.
        double x = (i % cols) * cell, y = 40 + (i / cols) * (cell + label);
        checker(cr, x + 4, y + 4, cell - 8, cell - 8);
        // Small frames are shown twice as large so their details can be judged.
        double s = std::min(2.0, std::min((cell - 12.0) / p.width(), (cell - 12.0) / p.height()));
        cairo_save(cr);
        // Centres the scaled frame in its cell. A 64 x 64 frame is held to scale 2 and covers 128
        // pixels, while a 768 x 1280 one is limited by its height to 188 / 1280, about 0.15.
        cairo_translate(cr, x + cell / 2.0 - p.width() * s / 2,
                        y + cell / 2.0 - p.height() * s / 2);
        cairo_scale(cr, s, s);
        paint_picture(cr, p, 0, 0);
        cairo_restore(cr);
        small_text(cr, f.name, x + cell / 2.0, y + cell + 8, cell - 8);
    }
    // Previews keep full depth, unlike the pack's own pictures, which write_sheet saves with
    // Depth::Dithered4. The frames come from the textures in memory, so they show the art before
    // that step.
    return write_png(path, out, Depth::Full);
}

// --- the generated bitmap fonts, read back for the mock-ups
// ---------------------------------------

// Labels in the mock-ups are drawn from the pack's own .fnt files, so the pictures show the fonts'
// metrics exactly as the game will meet them.
struct BitmapFont {
    // The first four fields are the glyph's rectangle in the page picture. The offsets place that
    // rectangle relative to the pen and the top of the line, and xadvance moves the pen on to the
    // next character.
    struct Glyph {
        int x, y, w, h, xoffset, yoffset, xadvance;
    };
    int line_height = 0;
    cairo_surface_t* page = nullptr;
    std::map<int, Glyph> glyphs;
    // One recoloured copy of the page per 24-bit colour, filled on demand by tint.
    std::map<uint32_t, cairo_surface_t*> tinted;

    // Releases the page and the tinted copies, so pointers handed out by tint end with the font.
    // Screen holds its fonts by reference, which leaves one owner for these surfaces.
    ~BitmapFont() {
        for (auto& [k, s] : tinted) cairo_surface_destroy(s);
        if (page) cairo_surface_destroy(page);
    }

    // Reads the text form of a font: each line is a tag followed by key=value items, and only the
    // common, page and char lines are used.
    bool load(const std::string& fnt) {
        std::ifstream in(fnt);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string tag;
            s >> tag;
            std::map<std::string, std::string> kv;
            for (std::string item; s >> item;)
                if (auto eq = item.find('='); eq != std::string::npos)
                    kv[item.substr(0, eq)] = item.substr(eq + 1);
            if (tag == "common") line_height = std::stoi(kv["lineHeight"]);
            if (tag == "page") {
                // The file name is quoted, so its first and last characters are cut off before it
                // is joined to the folder of the .fnt file. For a path without a slash, npos + 1
                // wraps to 0 and the folder is empty.
                std::string file = kv["file"].substr(1, kv["file"].size() - 2);
                std::string dir = fnt.substr(0, fnt.find_last_of('/') + 1);
                page = cairo_image_surface_create_from_png((dir + file).c_str());
            }
            if (tag == "char")
                glyphs[std::stoi(kv["id"])] = {std::stoi(kv["x"]),       std::stoi(kv["y"]),
                                               std::stoi(kv["width"]),   std::stoi(kv["height"]),
                                               std::stoi(kv["xoffset"]), std::stoi(kv["yoffset"]),
                                               std::stoi(kv["xadvance"])};
        }
        // Cairo returns an error surface, not null, when a PNG cannot be read, hence the status
        // check. The null check catches a .fnt file that is missing or names no page.
        return page && cairo_surface_status(page) == CAIRO_STATUS_SUCCESS && !glyphs.empty();
    }

    // The page multiplied by a colour, as the engine tints a label.
    cairo_surface_t* tint(Rgb c) {
        // Packs the colour into 0xRRGGBB as the cache key, so {1, 1, 0} becomes 0xffff00.
        // Components must lie in 0..1, or they would spill into the neighbouring byte.
        uint32_t key = (static_cast<uint32_t>(c.r * 255) << 16) |
                       (static_cast<uint32_t>(c.g * 255) << 8) | static_cast<uint32_t>(c.b * 255);
        if (auto it = tinted.find(key); it != tinted.end()) return it->second;
        int w = cairo_image_surface_get_width(page), h = cairo_image_surface_get_height(page);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        // Cairo may hold back drawing, so the page is flushed before its pixels are read directly.
        // The mark_dirty call below tells cairo that the copy was written without its help.
        cairo_surface_flush(page);
        const uint8_t* src = cairo_image_surface_get_data(page);
        uint8_t* dst = cairo_image_surface_get_data(out);
        int ss = cairo_image_surface_get_stride(page), ds = cairo_image_surface_get_stride(out);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t p = reinterpret_cast<const uint32_t*>(src + y * ss)[x];
                uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                // Pixels are premultiplied, so the three colour channels are scaled and alpha
                // stays as it is. Half-transparent white, 0x80808080, tinted with {1, 0.5, 0}
                // becomes 0x80804000.
                r = static_cast<uint32_t>(r * c.r), g = static_cast<uint32_t>(g * c.g),
                b = static_cast<uint32_t>(b * c.b);
                reinterpret_cast<uint32_t*>(dst + y * ds)[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        cairo_surface_mark_dirty(out);
        tinted[key] = out;
        return out;
    }

    // Adds up the unscaled advances. Characters the font lacks count as nothing, and draw skips
    // them too, so centred text stays centred.
    double width(const std::string& s) const {
        double w = 0;
        // The cast keeps bytes above 127 from turning into negative ids where char is signed.
        for (char ch : s)
            if (auto it = glyphs.find(static_cast<unsigned char>(ch)); it != glyphs.end())
                w += it->second.xadvance;
        return w;
    }

    // Draws like a label with anchor (ax, 0.5) at (x, y) in y-down picture coordinates.
    void draw(cairo_t* cr, const std::string& s, double x, double y, double scale, double ax,
              Rgb colour) {
        cairo_surface_t* src = tint(colour);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        // Applied inside the scale, so the shift is in font pixels: with ax 0.5, text 40 wide on a
        // 36 pixel line moves by (-20, -18), which brings its middle onto (x, y).
        cairo_translate(cr, -width(s) * ax, -line_height * 0.5);
        double pen = 0;
        for (char ch : s) {
            auto it = glyphs.find(static_cast<unsigned char>(ch));
            if (it == glyphs.end()) continue;
            const Glyph& g = it->second;
            cairo_save(cr);
            // The whole page is the source, so the clip keeps neighbouring glyphs out. Each glyph
            // needs its own save and restore, because a cairo clip can only shrink and would
            // otherwise cut the next glyph away.
            cairo_rectangle(cr, pen + g.xoffset, g.yoffset, g.w, g.h);
            cairo_clip(cr);
            // Shifts the page so that its pixel (g.x, g.y) lands on the clip's corner: with g.x
            // 100, pen 30 and xoffset 2, the page starts at -68 and its column 100 falls on 32.
            cairo_set_source_surface(cr, src, pen + g.xoffset - g.x, g.yoffset - g.y);
            cairo_paint(cr);
            cairo_restore(cr);
            pen += g.xadvance;
        }
        cairo_restore(cr);
    }
};

// Loaded once in write_previews and shared by the screens, so a tint made for one is reused by the
// next.
struct Fonts {
    BitmapFont small, big;
};

// --- screen mock-ups ---------------------------------------------------------------------------

struct Screen {
    Picture pic{k_canvas_w, k_canvas_h};
    // The library and the fonts are borrowed and must outlive the screen. The fonts are not const
    // because drawing text may add a tinted page.
    const Library& lib;
    Fonts& fonts;
    Screen(const Library& l, Fonts& f) : lib(l), fonts(f) {}

    // Draws a frame centred at reference-screen point (x, y), y up.
    void put(const std::string& name, double x, double y, double scale = 1.0, double alpha = 1.0) {
        const Picture& p = lib.pictures.at(name);
        Pen cr(pic);
        // Turns the y-up reference point into cairo's y-down one: y 1108 lies 172 pixels below the
        // top of a 1280 pixel picture. The pen is local to the call, so this move and scale do not
        // reach the next one.
        cairo_translate(cr, x, k_canvas_h - y);
        cairo_scale(cr, scale, scale);
        paint_picture(cr, p, -p.width() / 2.0, -p.height() / 2.0, alpha);
    }
    // A layout frame at the place the layout table designs for it.
    void place(const std::string& name) {
        const FrameDef* f = lib.defs.at(name);
        put(name, f->at.x, f->at.y);
    }
    // A label of font d-32 (size 32 * scale) or d-64 (size 64 * scale), centred or left-middle.
    void text(const std::string& s, double x, double y, double size, Rgb colour = {1, 1, 1},
              Align align = Align::Centre) {
        Pen cr(pic);
        // The size picks the font, and the rest is scaling: 32 * 1.3 = 41.6 takes d-32 at 1.3, and
        // 64 * 1.2 = 76.8 takes d-64 at 1.2.
        bool big = size > 52;
        BitmapFont& f = big ? fonts.big : fonts.small;
        f.draw(cr, s, x, k_canvas_h - y, size / (big ? 64.0 : 32.0), align == Align::Left ? 0 : 0.5,
               colour);
    }
    // Darkens everything drawn so far, so it belongs after the background and before the frames
    // that should stay bright.
    void dim(double alpha) {
        Pen cr(pic);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha);
        cairo_paint(cr);
    }
};

// Labels are set relative to this designed centre, so they follow when the layout table moves the
// frame.
Point at(const Library& lib, const std::string& name) { return lib.defs.at(name)->at; }

// Paints back to front, so the order of calls decides what covers what. Modes 0 and 1 have their
// own header picture and sample values; any other value takes the last branch.
void game_screen(Screen& s, int mode) {
    const Library& lib = s.lib;
    s.put("p5-01.png", 384, 640);
    // Header labels are set relative to this point and not to the header picture, whose centre is
    // at 378 or 364 in the first two modes.
    const double cx = 384, top = 1108;
    if (mode == 0) {
        s.put("p5-04.png", 378, 1108);
        s.text("12", cx - 240, top + 70, 32, {1, 1, 0}, Align::Left);
        s.text("8000", cx - 240, top + 26, 32, {1, 1, 1}, Align::Left);
        s.text("01:24", cx - 240, top - 28, 32, {1, 1, 1}, Align::Left);
        s.text("3250", cx - 240, top - 77, 32, {1, 1, 1}, Align::Left);
    } else if (mode == 1) {
        s.put("p5-05.png", 364, 1108);
        s.text("47", cx - 260, top + 70, 32, {1, 1, 0}, Align::Left);
        s.text("8/20", cx - 260, top + 23, 32, {1, 1, 1}, Align::Left);
        s.text("-00:41", cx - 260, top - 28, 32, {1, 0, 0}, Align::Left);
        s.text("12840", cx - 260, top - 78, 32, {1, 1, 1}, Align::Left);
    } else {
        s.put("p5-06.png", 384, 1108);
        s.text("63", cx - 240, top + 65, 32, {1, 1, 0}, Align::Left);
        s.text("21400", cx - 240, top + 21, 32, {1, 1, 1}, Align::Left);
        s.text("14", cx - 240, top - 28, 32, {1, 1, 1}, Align::Left);
        s.put("p6-01.png", 49, top - 63, 0.8);
        s.put("p6-04.png", 160, top - 63, 0.8);
        // Each count starts 0.4 * 64 = 25.6 to the right of its picture's centre, which is half of
        // a width of 64 at scale 0.8.
        s.text("1/2", 49 + 0.4 * 64, top - 63, 32, {1, 1, 1}, Align::Left);
        s.text("3/6", 160 + 0.4 * 64, top - 63, 32, {1, 1, 1}, Align::Left);
    }
    for (const char* n : {"p5-07.png", "p5-08.png", "p5-09.png"}) s.place(n);
    s.text("5", at(lib, "p5-07.png").x, at(lib, "p5-07.png").y - 5, 32);
    s.text("350", at(lib, "p5-08.png").x + 5, at(lib, "p5-08.png").y - 5, 32, {1, 1, 0});
    s.text("24", at(lib, "p5-09.png").x, at(lib, "p5-09.png").y - 5, 32);
    s.place("p8-01.png");
    for (int k = 0; k < 6; ++k) {
        // Frame numbers run one ahead of the labels: k = 0 places p8-02 and writes 1 on it, k = 5
        // places p8-07 and writes 6.
        std::string n = "p8-0" + std::to_string(k + 2) + ".png";
        s.place(n);
        Point p = at(lib, n);
        s.text(std::to_string(k + 1), p.x + 10, p.y - 45, 24);
    }
    s.put("p11-15.png", at(lib, "p8-07.png").x + 15, at(lib, "p8-07.png").y - 15 + 20, 0.75);
    // A board of pieces, 9 x 9 from (24, 197).
    Dice d(3);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // Centre of an 80 pixel cell, with row 0 at the bottom because y points up: the first
            // cell is at (64, 237) and the last at (704, 877).
            double x = 24 + 40 + 80 * c, y = 197 + 40 + 80 * r;
            s.put("spr/p7-01.png", x, y);
            // Flags 1 to 4 pick a special family and any other value a plain piece. Plain pieces
            // are numbered from p7-02, since p7-01 is the tile under every cell, so colour 1 is
            // p7-02 but p31-01.
            int colour = 1 + d.below(7), flag = d.below(14);
            std::string name;
            if (flag == 1) name = "spr/p31-0" + std::to_string(colour) + ".png";
            else if (flag == 2) name = "spr/p32-0" + std::to_string(colour) + ".png";
            else if (flag == 3) name = "spr/p33-0" + std::to_string(colour) + ".png";
            else if (flag == 4) name = "spr/p30-0" + std::to_string(colour) + ".png";
            else name = "spr/p7-0" + std::to_string(colour + 1) + ".png";
            s.put(name, x, y);
            // The p30 family comes in two layers, with the -01 frame drawn over the numbered one.
            if (flag == 4) s.put("spr/p30-0" + std::to_string(colour) + "-01.png", x, y);
            if (r == 8 && c == 4) s.put("spr/p7-14.png", x, y);
            if (r == 7 && c == 2) s.put("spr/p7-15.png", x, y);
        }
    // These lie over the finished board and use the same centre formula: column 6, row 2 is (544,
    // 397).
    s.put("spr/p8-10.png", 24 + 40 + 80 * 6, 197 + 40 + 80 * 2, 0.65);
    s.put("spr/p7-12.png", 24 + 40 + 80 * 1, 197 + 40 + 80 * 5);
    s.put("spr/p34-07.png", 24 + 40 + 80 * 4, 197 + 40 + 80 * 4);
    s.put("p9-02.png", 384, 640);
    s.place("p5-10.png");
    s.place("p5-11.png");
    s.place("p5-12.png");
    for (const char* n : {"p5-14.png", "p5-15.png", "p5-17.png", "p5-18.png", "p5-19.png"})
        s.place(n);
}

// Base for several mock-ups. The named frames are drawn in the order given, so later ones cover
// earlier ones, and callers add their text afterwards.
void panel_screen(Screen& s, const std::vector<std::string>& names) {
    s.put("p5-01.png", 384, 640);
    s.dim(0.45);
    s.place("p10-02.png");
    s.place("p10-01.png");
    for (const std::string& n : names) s.place(n);
}

void title_screen(Screen& s) {
    s.put("p1-01.png", 384, 640);
    for (const char* n : {"p1-01-03.png", "p1-01-04.png", "p1-01-05.png", "p1-02.png",
                          "p1-02-01.png", "p1-03.png", "p1-04.png", "p1-05.png"})
        s.place(n);
}

void map_screen(Screen& s) {
    // The bottom of the map at rest: map x 180..948 visible, y 0..1280 of the lower picture.
    const Library& lib = s.lib;
    {
        Pen cr(s.pic);
        // These act on the picture in reverse order: up by 360, doubled, then left by 180. Picture
        // rows 360 to 1000 thus fill the height of 1280, and columns 90 to 474 the width of 768.
        cairo_translate(cr, -180, 0);
        cairo_scale(cr, 2, 2);
        cairo_translate(cr, 0, 640 - 1000);
        paint_picture(cr, lib.pictures.at("p2-02.png"), 0, 0);
    }
    const auto& pts = level_points();
    for (int i = 0; i < 15; ++i) {
        // Level points are in map units with y up, so only the scroll of 180 is taken off. It must
        // match the shift of the background above, or the levels leave the road.
        double x = pts[i].x - 180, y = pts[i].y;
        std::string n =
            "p3-01-" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + ".png";
        s.put(n, x, y);
        s.put("p34-13.png", x, y);
        s.text(std::to_string(i + 1), x - 3, y, 32, hex(0x6600ff));
        // The first six points also get a picture above them, cycling through four frames: 1, 2,
        // 3, 4, 1, 2.
        if (i < 6) s.put("p3-08-0" + std::to_string(1 + (i % 4)) + ".png", x, y - 35);
    }
    s.put("p3-08-06.png", pts[5].x - 180, pts[5].y + 60);
    for (const char* n : {"p4-01.png", "p4-02.png", "p4-03.png", "p4-04.png", "p4-05.png",
                          "p4-06.png", "p4-07.png", "p4-08.png"})
        s.place(n);
    s.text("5", at(lib, "p4-01.png").x, at(lib, "p4-01.png").y, 32);
    s.text("350", at(lib, "p4-02.png").x + 5, at(lib, "p4-02.png").y, 32, {1, 1, 0});
    s.text("24", at(lib, "p4-03.png").x + 5, at(lib, "p4-03.png").y, 32);
}

}  // namespace

// Needs the sheets built and the fonts already written to pack_dir. It returns false at the first
// picture that cannot be written, leaving the earlier ones on disk.
bool write_previews(const std::vector<BuiltSheet>& sheets, const std::string& pack_dir,
                    const std::string& dir) {
    Library lib;
    for (const BuiltSheet& b : sheets)
        for (const PlacedFrame& f : b.frames) {
            // Cutting frames from the packed texture makes a wrong position or alias offset
            // visible in the previews. If a name came twice, emplace would keep the first picture
            // while the line below keeps the last definition, so names must be unique across
            // sheets.
            lib.pictures.emplace(f.def->name, crop(b.texture, f.x, f.y, f.def->w, f.def->h));
            lib.defs[f.def->name] = f.def;
        }
    for (const BuiltSheet& b : sheets)
        if (!contact_sheet(b, lib, dir + "/sheet-" + sheet_name(b.sheet) + ".png")) return false;

    struct Mock {
        const char* file;
        std::function<void(Screen&)> draw;
    };
    const Library& L = lib;
    Fonts fonts;
    if (!fonts.small.load(pack_dir + "/font/d-32.fnt") ||
        !fonts.big.load(pack_dir + "/font/d-64.fnt")) {
        std::fprintf(stderr, "orvanta-assetgen: cannot read the pack's fonts back\n");
        return false;
    }
    // The lambdas borrow the library by reference, which holds because the list is used and
    // destroyed inside this function.
    std::vector<Mock> mocks = {
        {"screen-title.png", title_screen},
        {"screen-map.png", map_screen},
        {"screen-game.png", [](Screen& s) { game_screen(s, 0); }},
        {"screen-game-ice.png", [](Screen& s) { game_screen(s, 1); }},
        {"screen-game-items.png", [](Screen& s) { game_screen(s, 2); }},
        {"screen-pause.png",
         [](Screen& s) {
             panel_screen(s, {"p12-01.png", "p12-02.png", "p12-03.png", "p12-04.png"});
         }},
        {"screen-won.png",
         [&L](Screen& s) {
             panel_screen(s, {"p14-01.png", "p11-11.png", "p11-12.png", "p11-13.png", "p14-02.png",
                              "p14-03.png", "p14-05.png", "p14-06.png"});
             Point p = at(L, "p14-02.png"), q = at(L, "p14-03.png");
             s.text("12", p.x + 155, p.y - 5, 64 * 1.2, {1, 1, 0});
             s.text("01:24", q.x + 50, q.y + 95, 32 * 1.3, {1, 1, 1}, Align::Left);
             s.text("8450", q.x + 50, q.y + 37, 32 * 1.3, {1, 1, 1}, Align::Left);
             s.text("9020", q.x + 50, q.y - 45, 32 * 1.3, {1, 1, 1}, Align::Left);
             s.text("+30", q.x - 75, q.y - 95, 32 * 1.3, {1, 1, 0}, Align::Left);
             s.text("+2", q.x + 125, q.y - 95, 32 * 1.3, {1, 1, 1}, Align::Left);
         }},
        {"screen-offer.png",
         [&L](Screen& s) {
             panel_screen(s, {"p15-01.png", "p15-03.png", "p15-04.png"});
             Point p = at(L, "p15-03.png");
             s.text("10", p.x + 58, p.y, 64);
         }},
        {"screen-lost.png",
         [&L](Screen& s) {
             panel_screen(s,
                          {"p16-01.png", "p16-02.png", "p16-06.png", "p16-04.png", "p16-05.png"});
             Point p = at(L, "p16-06.png"), q = at(L, "p16-04.png");
             s.text("12", p.x + 170, p.y - 5, 64);
             s.text("20", q.x + 25, q.y - 27, 32 * 1.2, hex(0x64ff00));
         }},
        {"screen-start.png",
         [&L](Screen& s) {
             panel_screen(s,
                          {"p11-01.png", "p11-10.png", "p11-11.png", "p11-12.png", "p11-13.png"});
             Point b = at(L, "p10-02.png");
             s.text("12", b.x + 80, b.y + 274, 64, {1, 1, 1}, Align::Left);
             s.text("8000", b.x + 55, b.y + 94, 32, {1, 1, 1}, Align::Left);
             s.text("--", b.x + 55, b.y + 23, 32, {1, 1, 1}, Align::Left);
             const double bx[3] = {-35, 75, 185};
             for (int k = 0; k < 3; ++k) {
                 // With k = 0 this puts p11-04 at 35 left of the panel's centre, and its label 30
                 // to the right of and 30 below that.
                 s.put("p11-0" + std::to_string(k + 4) + ".png", b.x + bx[k], b.y - 125);
                 s.text(std::to_string(k + 1), b.x + bx[k] + 30, b.y - 125 - 30, 28, {0, 0, 0});
             }
             s.put("p11-15.png", b.x + 185 + 20, b.y - 125 - 20 + 27);
         }},
        {"screen-lives.png",
         [&L](Screen& s) {
             s.put("p5-01.png", 384, 640);
             s.dim(0.45);
             // panel_screen does not fit here, because p17-01 takes the place of p10-02 behind
             // p10-01.
             s.place("p17-01.png");
             s.place("p10-01.png");
             s.place("p17-02.png");
             s.place("p17-03.png");
             s.text("04:37", at(L, "p17-02.png").x, at(L, "p17-02.png").y, 64 * 1.1, {1, 1, 0});
         }},
        {"screen-shop.png",
         [&L](Screen& s) {
             panel_screen(s, {"p18-01.png", "p18-02.png", "p23-01.png", "p21-02.png", "p21-03.png",
                              "p21-04.png"});
             for (const char* n : {"p21-02.png", "p21-03.png", "p21-04.png"}) {
                 Point p = at(L, n);
                 s.text("X 3", p.x - 185, p.y - 5, 32);
                 s.text("300", p.x + 25, p.y - 5, 32, {1, 1, 0});
             }
             s.text("350", at(L, "p18-01.png").x + 15, at(L, "p18-01.png").y, 32, {1, 1, 0});
             s.text("24", at(L, "p18-02.png").x + 15, at(L, "p18-02.png").y, 32, {1, 1, 0});
         }},
        {"screen-shop-overview.png",
         [](Screen& s) {
             panel_screen(s, {"p19-01.png", "p19-02.png", "p19-03.png", "p19-04.png", "p19-05.png",
                              "p19-06.png"});
         }},
        {"screen-unlock.png",
         [&L](Screen& s) {
             s.put("p5-01.png", 384, 640);
             s.dim(0.45);
             for (const char* n : {"p28-02.png", "p28-01.png", "p28-03.png", "p28-04.png"})
                 s.place(n);
             s.text("200", at(L, "p28-04.png").x + 50, at(L, "p28-04.png").y, 32 * 1.15, {1, 0, 0});
         }},
    };
    for (const Mock& m : mocks) {
        // A new screen for each mock-up keeps the previous one's drawing out.
        Screen s(lib, fonts);
        m.draw(s);
        if (!write_png(dir + "/" + m.file, s.pic, Depth::Full)) return false;
    }
    // The whole map at half size with every region open: the road and all 105 levels.
    for (int stage : {0, 6}) {
        const char* upper = stage == 0 ? "p2-01.png" : "p2-09.png";
        const char* lower = stage == 0 ? "p2-02.png" : "p2-10.png";
        Picture out(k_map_w / 2, k_map_h / 2);
        Pen cr(out);
        // The lower picture goes first, so the upper one wins wherever they overlap.
        paint_picture(cr, lib.pictures.at(lower), 0, 1000);
        paint_picture(cr, lib.pictures.at(upper), 0, 1);
        const auto& pts = level_points();
        for (int i = 0; i < k_levels; ++i) {
            char name[32];
            // Levels come in groups of fifteen, with both numbers counted from 1: i = 0 gives
            // p3-01-01 and i = 104 gives p3-07-15.
            std::snprintf(name, sizeof name, "p3-%02d-%02d.png", i / 15 + 1, i % 15 + 1);
            double x = pts[i].x / 2, y = (k_map_h - pts[i].y) / 2;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 0.5, 0.5);
            // The offset puts the frame's pixel (48, 48) on the level point, which centres a 96
            // pixel frame.
            paint_picture(cr, lib.pictures.at(name), -48, -48);
            cairo_restore(cr);
            fonts.small.draw(cr, std::to_string(i + 1), x - 1.5, y, 0.5, 0.5, hex(0x6600ff));
        }
        if (!write_png(dir + (stage == 0 ? "/map-start.png" : "/map-all.png"), out, Depth::Full))
            return false;
    }
    // The pieces side by side at full size: each colour's plain, special and burst frames, with the
    // halves drawn slightly apart as they start to tumble.
    {
        const char* fam[5] = {"p7", "p31", "p32", "p33", "p30"};
        const int cell = 92;
        // Five families of three columns each and one row per colour make 1380 x 644 pixels.
        Picture out(cell * 15, cell * 7);
        Pen cr(out);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.3);
        cairo_paint(cr);
        for (int c = 1; c <= 7; ++c) {
            char num[8];
            double y = (c - 1) * cell + 6;
            for (int f = 0; f < 5; ++f) {
                std::snprintf(num, sizeof num, "%02d", f == 0 ? c + 1 : c);
                std::string base = std::string("spr/") + fam[f] + "-" + num;
                double x = f * cell * 3 + 6;
                paint_picture(cr, lib.pictures.at("spr/p7-01.png"), x, y);
                paint_picture(cr, lib.pictures.at(base + ".png"), x, y);
                if (f == 4) paint_picture(cr, lib.pictures.at(base + "-01.png"), x, y);
                // The two halves share the next column, one 6 pixels left of its place and the
                // other 6 pixels right, at x + 86 and x + 98.
                paint_picture(cr, lib.pictures.at(base + "-01.png"), x + cell - 6, y);
                paint_picture(cr, lib.pictures.at(base + "-02.png"), x + cell + 6, y);
            }
        }
        if (!write_png(dir + "/pieces.png", out, Depth::Full)) return false;
    }
    // Help page: the two pictures and the button stacked as the scroll view shows them.
    {
        const Picture& a = lib.pictures.at("p29-01.png");
        const Picture& b = lib.pictures.at("p29-02.png");
        const Picture& c = lib.pictures.at("p29-03.png");
        // These gaps and the offsets below must change together: 40 is the 20 + 20 above the
        // second picture, and 90 adds the 50 above the third.
        int height = 20 + a.height() + 20 + b.height() + 50 + c.height() + 40;
        Picture out(k_canvas_w, height);
        Pen cr(out);
        cairo_set_source_rgb(cr, 0.4, 0.6, 0.9);
        cairo_paint(cr);
        paint_picture(cr, a, (k_canvas_w - a.width()) / 2.0, 20);
        paint_picture(cr, b, (k_canvas_w - b.width()) / 2.0, 40 + a.height());
        paint_picture(cr, c, (k_canvas_w - c.width()) / 2.0, 90 + a.height() + b.height());
        if (!write_png(dir + "/screen-help.png", out, Depth::Full)) return false;
    }
    return true;
}

}  // namespace assetgen
