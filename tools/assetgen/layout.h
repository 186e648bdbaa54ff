// The layout of the asset pack: every sprite frame, the sheet that delivers it, how it is
// exported and where it sits on its screen.
//
// The table itself is in layout_table.cpp. Positions there are designed on the 768 x 1280
// reference screen (y up, the window the game is designed for); this header turns them into the
// points the framework registers, so the table can be read like a screen mock-up.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx.h"

namespace assetgen {

enum class Sheet { S1, S2, S3, S4, Map1, Map2, Map3, Map4 };
constexpr int k_sheet_count = 8;
const char* sheet_name(Sheet sheet);  // "1", ..., "map4": the plist is name + ".plist"

enum class Export {
    Own,        // source size = the picture's own size, no offset (plain-name sprites)
    Canvas,     // source size = the 768 x 1280 design canvas, offset = the element's place on it
    CanvasMap,  // the same on the 1128 x 4000 map canvas
    Full,       // a full-screen picture: the picture is the canvas
};

enum class Place {
    None,      // plain sprite: the code positions it
    Auto,      // shown at the framework's registry position of its point
    Relative,  // shown at a live anchor plus the designed distance between the two
    Explicit,  // positioned by the code; the registered point is only a reference
};

using Art = std::function<void(cairo_t* cr, int w, int h)>;

struct FrameDef {
    std::string name;  // sheet key
    Sheet sheet = Sheet::S1;
    Export kind = Export::Own;
    int w = 0, h = 0;  // picture size
    Place place = Place::None;
    Point at;            // centre on the reference screen (Canvas) or on the map layer (CanvasMap)
    std::string anchor;  // Relative: the frame whose live position the element follows
    Point code_shift;    // Relative: the code moves the element by this after placing it
    std::string alias;   // reuse these pixels of another frame instead of drawing
    int alias_x = 0, alias_y = 0;  // top-left of the reused rectangle inside the other frame
    Art art;
};

constexpr int k_canvas_w = 768, k_canvas_h = 1280;
constexpr int k_map_w = 1128, k_map_h = 4000;

// Every frame of the pack, in table order.
const std::vector<FrameDef>& layout_table();

// The point the framework will register for the frame's layout name (key + "1").
Point registered_point(const FrameDef& frame);
// The frame's untrimmed size and its trim offset (y up) as written to the sheet.
void export_geometry(const FrameDef& frame, int& source_w, int& source_h, Point& offset);

// Where the framework puts an auto-placed point on the reference screen, and its inverse.
Point reference_screen_of(Point registered);
Point registered_of(Point screen);

// Checks the table's own rules (unique names, aliases that exist and fit, elements on their
// canvas, auto points inside the content rect); prints every violation, false when any.
bool layout_check();

}  // namespace assetgen
