/*
 * Turns the layout table's entries for one sheet into a packed texture and the property list that
 * describes it. build_sheet draws each frame that is not an alias, tries texture sizes from the
 * smallest area up until the skyline packer fits them all, and copies the pictures in with a
 * repeated border. Aliases take no space of their own and get a position inside their host
 * picture. write_sheet works from the finished BuiltSheet, so build_sheet must have succeeded
 * first.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "file_out.h"
#include "png_out.h"

namespace assetgen {

namespace {

constexpr int k_max_texture = 2048;
constexpr int k_gap = 2;  // between pictures; each picture's edge pixels are repeated into it

// w and h are the bare picture size, while x and y, set by pack, mark the corner of the padded
// area. The index ties a box to its picture after sorting.
struct Box {
    int w, h;
    int index;  // into the sheet's drawn pictures
    int x = 0, y = 0;
};

// Skyline bottom-left packing: each box goes where its top edge ends lowest.
bool pack(std::vector<Box>& boxes, int width, int height) {
    struct Segment {
        int x, y, w;
    };
    // The skyline runs from left to right without holes over the whole width, and y tells how far
    // down each stretch is already filled.
    std::vector<Segment> sky{{0, 0, width}};
    for (Box& b : boxes) {
        int bw = b.w + k_gap, bh = b.h + k_gap;
        int best_top = height + 1, best_x = 0;
        size_t best_i = 0;
        for (size_t i = 0; i < sky.size(); ++i) {
            int x = sky[i].x;
            if (x + bw > width) break;
            int y = 0, covered = 0;
            for (size_t j = i; j < sky.size() && covered < bw; ++j) {
                // The box spans several stretches and must clear the one that reaches furthest
                // down, hence the maximum.
                y = std::max(y, sky[j].y);
                covered = sky[j].x + sky[j].w - x;
            }
            if (covered < bw) break;
            // The strict comparison keeps the leftmost place on a tie.
            if (y + bh < best_top) best_top = y + bh, best_x = x, best_i = i;
        }
        if (best_top > height) return false;
        b.x = best_x;
        b.y = best_top - bh;
        // Raise the skyline under the box.
        Segment top{best_x, best_top, bw};
        std::vector<Segment> next(sky.begin(), sky.begin() + static_cast<long>(best_i));
        // On an empty sky 64 wide, a 20 x 10 picture pads to 22 x 12 and leaves {0, 12, 22} and
        // {22, 0, 42}. Fully covered stretches are dropped, and a partly covered one loses its
        // left end.
        next.push_back(top);
        for (size_t j = best_i; j < sky.size(); ++j) {
            int end = sky[j].x + sky[j].w;
            if (end <= top.x + top.w) continue;
            Segment s = sky[j];
            if (s.x < top.x + top.w) {
                s.w = end - (top.x + top.w);
                s.x = top.x + top.w;
            }
            next.push_back(s);
        }
        // Merge neighbours of equal height.
        sky.clear();
        for (const Segment& s : next) {
            if (!sky.empty() && sky.back().y == s.y) sky.back().w += s.w;
            else sky.push_back(s);
        }
    }
    return true;
}

void place_with_edges(cairo_t* cr, const Picture& p, int x, int y) {
    // Repeat the outermost pixels one step outwards, so filtering at the edge of a scaled-up
    // frame never picks up its transparent surroundings.
    cairo_save(cr);
    // Copies pixels with their alpha instead of blending them over what is there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    const int w = p.width(), h = p.height();
    struct Strip {
        int sx, sy, sw, sh, dx, dy;
    };
    const Strip strips[8] = {{0, 0, w, 1, x, y - 1},         {0, h - 1, w, 1, x, y + h},
                             {0, 0, 1, h, x - 1, y},         {w - 1, 0, 1, h, x + w, y},
                             {0, 0, 1, 1, x - 1, y - 1},     {w - 1, 0, 1, 1, x + w, y - 1},
                             {0, h - 1, 1, 1, x - 1, y + h}, {w - 1, h - 1, 1, 1, x + w, y + h}};
    for (const Strip& s : strips) {
        // Places the picture so that its pixel (sx, sy) lands on (dx, dy). For the bottom strip
        // with h 64 and y 10, the origin is 74 - 63 = 11, so row 63 is repeated at 74.
        cairo_set_source_surface(cr, p.surface(), s.dx - s.sx, s.dy - s.sy);
        cairo_rectangle(cr, s.dx, s.dy, s.sw, s.sh);
        cairo_fill(cr);
    }
    cairo_set_source_surface(cr, p.surface(), x, y);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::string num(double v) {
    char buf[32];
    // Whole numbers are written without a decimal point; an odd size halved gives values such as
    // 12.5.
    if (v == static_cast<long>(v)) std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v));
    else std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string xml_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

Picture crop(const Picture& from, int x, int y, int w, int h) {
    Picture out(w, h);
    Pen cr(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from.surface(), -x, -y);
    cairo_paint(cr);
    return out;
}

bool build_sheet(Sheet sheet, BuiltSheet& out) {
    out.sheet = sheet;
    out.frames.clear();
    std::vector<const FrameDef*> defs;
    for (const FrameDef& f : layout_table())
        if (f.sheet == sheet) defs.push_back(&f);
    std::sort(defs.begin(), defs.end(),
              [](const FrameDef* a, const FrameDef* b) { return a->name < b->name; });

    std::vector<Picture> drawn;
    std::map<std::string, int> drawn_index;
    std::vector<Box> boxes;
    for (const FrameDef* f : defs) {
        if (!f->alias.empty()) continue;
        Picture p(f->w, f->h);
        {
            // The inner block ends the pen before the picture is moved into the list.
            Pen cr(p);
            f->art(cr, f->w, f->h);
        }
        drawn_index[f->name] = static_cast<int>(drawn.size());
        boxes.push_back({f->w, f->h, static_cast<int>(drawn.size())});
        drawn.push_back(std::move(p));
    }
    // Tall boxes go first, and the stable sort leaves equal sizes in name order, so the layout
    // does not vary between runs.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Box& a, const Box& b) { return a.h != b.h ? a.h > b.h : a.w > b.w; });

    // Smallest power-of-two texture that holds everything, squarer first among equal areas.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= k_max_texture; w *= 2)
        for (int h = 64; h <= k_max_texture; h *= 2) sizes.push_back({w, h});
    // 128 x 128 and 64 x 256 have the same area, so the square one is tried first.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
        if (aa != bb) return aa < bb;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    int tw = 0, th = 0;
    for (auto [w, h] : sizes) {
        // pack may set some positions before it fails, so each size works on a copy.
        std::vector<Box> trial = boxes;
        if (pack(trial, w, h)) {
            boxes = trial;
            tw = w;
            th = h;
            break;
        }
    }
    if (tw == 0) {
        std::fprintf(stderr, "orvanta-assetgen: sheet %s does not fit %dx%d\n", sheet_name(sheet),
                     k_max_texture, k_max_texture);
        return false;
    }

    out.texture = Picture(tw, th);
    std::map<int, std::pair<int, int>> at;  // drawn index -> picture top-left
    {
        Pen cr(out.texture);
        for (const Box& b : boxes) {
            // Moves the picture 1 pixel into its padding, which leaves room on every side for the
            // repeated edge.
            int x = b.x + k_gap / 2, y = b.y + k_gap / 2;
            place_with_edges(cr, drawn[b.index], x, y);
            at[b.index] = {x, y};
        }
    }
    for (const FrameDef* f : defs) {
        PlacedFrame pf{f};
        if (f->alias.empty()) {
            auto [x, y] = at[drawn_index[f->name]];
            pf.x = x;
            pf.y = y;
        } else {
            // The host must be a drawn frame of this same sheet, or at() throws; an alias of an
            // alias is therefore not possible.
            auto [x, y] = at[drawn_index.at(f->alias)];
            pf.x = x + f->alias_x;
            pf.y = y + f->alias_y;
        }
        out.frames.push_back(pf);
    }
    return true;
}

bool write_sheet(const BuiltSheet& s, const std::string& dir) {
    const std::string base = sheet_name(s.sheet);
    if (!write_png(dir + "/" + base + ".png", s.texture, Depth::Dithered4)) return false;

    std::ostringstream x;
    x << "\t<key>frames</key>\n\t<dict>\n";
    for (const PlacedFrame& pf : s.frames) {
        const FrameDef& f = *pf.def;
        int sw, sh;
        Point off;
        export_geometry(f, sw, sh, off);
        // Finds the frame's top-left corner in the source picture, with the y offset subtracted
        // because it points up. A width of 100, a frame 60 wide and an offset of 5 give left = 50
        // + 5 - 30 = 25.
        double left = sw / 2.0 + off.x - f.w / 2.0, top = sh / 2.0 - off.y - f.h / 2.0;
        x << "\t\t<key>" << xml_escape(f.name) << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << pf.x << "," << pf.y << "},{" << f.w
          << "," << f.h << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{" << num(off.x) << "," << num(off.y)
          << "}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{" << num(left) << "," << num(top)
          << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << sw << "," << sh
          << "}</string>\n\t\t</dict>\n";
    }
    x << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << s.texture.width() << "," << s.texture.height()
      << "}</string>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << base << ".png</string>\n"
      << "\t</dict>\n";
    if (!write_file(dir + "/" + base + ".plist", plist_document(x.str()))) return false;

    for (const PlacedFrame& pf : s.frames) {
        if (pf.def->kind != Export::Full) continue;
        // The crop takes the frame's own rectangle, so the repeated edge pixels stay out of the
        // separate picture.
        Picture p = crop(s.texture, pf.x, pf.y, pf.def->w, pf.def->h);
        if (!write_png(dir + "/" + pf.def->name, p, Depth::Dithered4)) return false;
    }
    return true;
}

}  // namespace assetgen
