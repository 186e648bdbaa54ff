// sim_chart: the difficulty curve as a picture — along the levels of the run (the axis spans
// its first to its last level) the win rate of each level as a bar with its 95% interval as a
// whisker (red for a wall, whose interval lies under 20%; green for a free level, over 95%;
// blue between), both limits as lines over shaded zones, the win rate of each mode as small
// marks, the mean stars as a line on an axis of its own, the milestone levels outlined in gold
// under a gold line with their numbers; under it the losses by cause (budget used up, the
// reshuffle wheel, the frame limit) as stacked shares of each level's attempts.
// Levels between those of the run that it left out stay empty. Drawn with cairo into a PNG of
// 1600 x 1060 pixels.
//
// Depends on: sim_report; cairo.
#pragma once

#include "sim_report.h"

#include <string>

// The chart as PNG bytes; false with the reason.
bool curvePng(const SimReport& report, std::string& png, std::string& error);
// Draws the report's curve into a PNG at `path`; false with the reason.
bool drawCurve(const SimReport& report, const std::string& path, std::string& error);
