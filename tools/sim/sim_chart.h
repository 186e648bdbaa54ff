// sim_chart: the difficulty curve as a picture — along the 105 levels the win rate of each
// level as a bar (red for a wall, under 20%; green for a free level, over 95%; blue between),
// both limits as lines over shaded zones, the win rate of each mode as small marks, the mean
// stars as a line on an axis of its own, the milestone levels outlined in gold under a gold
// line with their numbers.
// Levels outside the run stay empty. Drawn with cairo into a PNG of 1600 x 900 pixels.
//
// Depends on: sim_report; cairo.
#pragma once

#include "sim_report.h"

#include <string>

// Draws the report's curve into a PNG at `path`; false with the reason.
bool drawCurve(const SimReport& report, const std::string& path, std::string& error);
