// The road of the level map: a winding path up the 1128 x 4000 map layer through seven regions,
// with the 105 level points spaced evenly along it. The map backgrounds paint the road and the
// layout table registers the points, so both come from here.
#pragma once

#include <array>
#include <vector>

#include "layout.h"

namespace assetgen {

constexpr int k_levels = 105;
constexpr int k_regions = 7;

// Map y where each region starts (region r covers [bands[r], bands[r + 1])).
constexpr std::array<double, k_regions + 1> k_region_bands{0,    600,  1160, 1720,
                                                           2280, 2840, 3400, 4000};

// The road as a dense polyline in map coordinates (y up), from below level 1 to above level 105.
const std::vector<Point>& road();
// The point of level i (0-based) on the map layer.
const std::array<Point, k_levels>& level_points();

}  // namespace assetgen
