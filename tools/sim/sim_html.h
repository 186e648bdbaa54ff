// sim_html: report.html, the difficulty run as a page to read — the run's settings, the
// summary (win rate with its interval, losses by cause), the walls and free levels with their
// intervals (over the modes and per mode), the chart, and a table per level and mode (win
// rate, interval, stars, budget left at the win, losses by cause, reshuffles) that sorts by
// any column when its header is clicked.
//
// The page is one file that needs nothing else: the chart is inside it as a PNG data address,
// the styles and the sorting script are inline, and nothing is fetched, so it opens the same
// from a mail, a shared folder or a machine without a network. A table sorted at opening:
// report.html#sort=COLUMN (or #sort=-COLUMN, descending), COLUMN a header's data-key.
// Its text is made from the report alone in fixed formats, so equal runs give equal bytes.
//
// Depends on: sim_report, sim_chart (the picture), the framework's Base64.
#pragma once

#include "sim_report.h"

#include <string>

// The page; false with the reason when the chart cannot be drawn.
bool reportHtml(const SimReport& report, std::string& html, std::string& error);
