/*
 * Turns positions designed on the reference screen into the points and trim offsets that go with
 * each frame, and checks the frame table for mistakes. registered_point converts a frame's
 * designed position according to its placement, looking anchors up by name, and export_geometry
 * expresses that point as an offset from the canvas centre. layout_check runs both over the table,
 * so it tests the same numbers an export gets.
 */
#include "layout.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace assetgen {

const char* sheet_name(Sheet sheet) {
    // Indexed by the enum's value, so the order must match Sheet.
    static const char* names[k_sheet_count] = {"1", "2", "3", "4", "map1", "map2", "map3", "map4"};
    return names[static_cast<int>(sheet)];
}

// The framework maps its content rect (24, 0, 720, 1024) of the design onto the visible area;
// on the reference window (768 x 1280) that is a stretch of 16/15 across and 5/4 up.
Point reference_screen_of(Point p) { return {(p.x - 24) * 768.0 / 720.0, p.y * 1280.0 / 1024.0}; }
// The screen centre (384, 640) becomes (384, 512): x keeps its middle, y shrinks by 4/5.
Point registered_of(Point s) { return {24 + s.x * 720.0 / 768.0, s.y * 1024.0 / 1280.0}; }

namespace {

const FrameDef* find(const std::string& name) {
    // Built on the first call. The pointers stay valid because the table is a static const vector;
    // for a duplicate name, emplace keeps the first entry.
    static const std::map<std::string, const FrameDef*> index = [] {
        std::map<std::string, const FrameDef*> m;
        for (const FrameDef& f : layout_table()) m.emplace(f.name, &f);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

Point rounded(Point p) { return {std::round(p.x), std::round(p.y)}; }

}  // namespace

Point registered_point(const FrameDef& f) {
    switch (f.place) {
        // Map points are already in map layer units, so they skip both the conversion and the
        // rounding.
        case Place::Auto: return f.kind == Export::CanvasMap ? f.at : rounded(registered_of(f.at));
        case Place::Explicit: return f.at;
        case Place::Relative: {
            const FrameDef* a = find(f.anchor);
            if (!a) return f.at;
            Point pa = registered_point(*a);
            // The designed distance is added unscaled to the anchor's registered point, less the
            // shift the code adds later. p10-01 at (676, 1032) follows p10-02 at (384, 640),
            // registered at (384, 512), and gets (676, 904). An anchor may itself be relative, so
            // a chain must end at a frame placed another way.
            return {pa.x + f.at.x - a->at.x - f.code_shift.x,
                    pa.y + f.at.y - a->at.y - f.code_shift.y};
        }
        case Place::None: break;
    }
    return {f.w / 2.0, f.h / 2.0};
}

void export_geometry(const FrameDef& f, int& source_w, int& source_h, Point& offset) {
    offset = {0, 0};
    source_w = f.w;
    source_h = f.h;
    if (f.kind == Export::Canvas || f.kind == Export::CanvasMap) {
        source_w = f.kind == Export::Canvas ? k_canvas_w : k_map_w;
        source_h = f.kind == Export::Canvas ? k_canvas_h : k_map_h;
        Point p = registered_point(f);
        // Measured from centre to centre: a point at (384, 512) on the 768 x 1280 canvas gives (0,
        // -128).
        offset = {p.x - source_w / 2.0, p.y - source_h / 2.0};
    }
}

bool layout_check() {
    bool ok = true;
    // Only records the failure, so one run reports the problems of every frame.
    auto fail = [&](const FrameDef& f, const char* what) {
        std::fprintf(stderr, "orvanta-assetgen: layout: %s: %s\n", f.name.c_str(), what);
        ok = false;
    };
    std::set<std::string> names;
    for (const FrameDef& f : layout_table()) {
        if (!names.insert(f.name).second) fail(f, "listed twice");
        // The length test comes first because size() - 4 would wrap around on a shorter name.
        if (f.name.size() < 5 || f.name.compare(f.name.size() - 4, 4, ".png") != 0)
            fail(f, "key must end in .png");
        if (f.w <= 0 || f.h <= 0) fail(f, "empty picture");
        if (f.kind == Export::Full && (f.w != k_canvas_w || f.h != k_canvas_h))
            fail(f, "full picture not canvas-sized");
        if (!f.alias.empty()) {
            const FrameDef* a = find(f.alias);
            if (!a) fail(f, "alias of an unknown frame");
            else if (a->sheet != f.sheet) fail(f, "alias of a frame in another sheet");
            else if (!a->alias.empty()) fail(f, "alias of an alias");
            else if (f.alias_x < 0 || f.alias_y < 0 || f.alias_x + f.w > a->w ||
                     f.alias_y + f.h > a->h)
                fail(f, "alias rectangle outside the frame it borrows from");
        } else if (!f.art) {
            fail(f, "no art");
        }
        if (f.place == Place::Relative && !find(f.anchor)) fail(f, "relative to an unknown frame");
        if (f.kind == Export::Canvas || f.kind == Export::CanvasMap) {
            int sw, sh;
            Point off;
            export_geometry(f, sw, sh, off);
            Point p = registered_point(f);
            // Tests the registered point, not the designed one, since that is where the picture
            // lies on its canvas.
            if (p.x - f.w / 2.0 < 0 || p.x + f.w / 2.0 > sw || p.y - f.h / 2.0 < 0 ||
                p.y + f.h / 2.0 > sh)
                fail(f, "element reaches outside its canvas");
            if (f.kind == Export::Canvas && f.place == Place::Auto &&
                (p.x < 24 || p.x > 744 || p.y < 0 || p.y > 1024))
                fail(f, "auto-placed point outside the content rect: off screen");
            if (f.kind == Export::CanvasMap && (p.x < 240 || p.x > 888 || p.y < 100 || p.y > 3900))
                fail(f, "level point outside the reachable part of the map");
        }
    }
    return ok;
}

}  // namespace assetgen
