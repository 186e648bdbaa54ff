/*
 * Turns a simulation report into one fixed-size chart, as PNG bytes or as a file. curvePng passes
 * one cairo context through the drawing steps from back to front, so later steps cover earlier
 * ones and the white background has to come first. Win rates and stars share one plot height, and
 * one Axis places the levels for all steps. Colour, font, line width and dash stay set in the
 * context from one step to the next.
 */
#include "sim_chart.h"

#include "level/game_rules.h"
#include "whole_file.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Positions are pixels with y growing downwards; the main plot is 1400 by 550, the loss panel 140
// high. The legend hangs off kLossBottom, so moving that edge down moves the legend too.
constexpr int kWidth = 1600, kHeight = 1060;
constexpr double kLeft = 100, kRight = 1500, kTop = 150, kBottom = 700;
// The losses by cause, as shares of each level's attempts, under the win rate.
constexpr double kLossTop = 790, kLossBottom = 930;
constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
constexpr Rgb kWall{0.84, 0.27, 0.25}, kFree{0.18, 0.62, 0.36}, kBetween{0.25, 0.50, 0.75};
constexpr Rgb kWallBand{0.99, 0.89, 0.88}, kFreeBand{0.88, 0.96, 0.89};
constexpr Rgb kStars{0.95, 0.61, 0.07}, kGold{0.78, 0.60, 0.05}, kInk{0.15, 0.15, 0.2};
constexpr Rgb kGrid{0.86, 0.86, 0.9};
// One index selects the same mode in kModes, kModeNames and a curve's modeWinRate, so the three
// have to keep one order.
constexpr Rgb kModes[3] = {{0.35, 0.2, 0.6}, {0.1, 0.65, 0.8}, {0.55, 0.35, 0.15}};
constexpr Rgb kLostBudget{0.93, 0.55, 0.20}, kLostWheel{0.55, 0.25, 0.65},
    kLostFrames{0.5, 0.5, 0.5};
constexpr const char* kModeNames[3] = {"score", "ice", "drop items"};

void colour(cairo_t* c, Rgb rgb, double alpha = 1) {
    cairo_set_source_rgba(c, rgb.r, rgb.g, rgb.b, alpha);
}

// Text with its anchor: ax 0 left, 0.5 centre, 1 right of x; the baseline at y.
void text(cairo_t* c, const std::string& s, double x, double y, double size, bool bold = false,
          double ax = 0) {
    // The font is set before measuring because the extents depend on it. With an advance of 40, x
    // = 100 and ax = 0.5 the text starts at 80.
    cairo_select_font_face(c, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, size);
    cairo_text_extents_t e;
    cairo_text_extents(c, s.c_str(), &e);
    cairo_move_to(c, x - ax * e.x_advance, y);
    cairo_show_text(c, s.c_str());
}

// The levels along the axis: from the first level of the run to its last.
struct Axis {
    int first = 1, last = GameRules::kLevelCount;
    // Each level has an equal slot and sits in its middle. Levels 1 to 50 give 1400 / 50 = 28
    // pixels a slot, so level 1 is at 114 and level 50 at 1486.
    double step() const { return (kRight - kLeft) / (last - first + 1); }
    double x(int level) const { return kLeft + step() * (level - first + 0.5); }
    bool shows(int level) const { return level >= first && level <= last; }
};

Axis axisOf(const SimReport& r) {
    Axis a;
    // The first and last entries are taken as the ends of the axis, so the list has to be in
    // ascending order. An empty list keeps the full range of levels.
    if (!r.def.levels.empty()) {
        a.first = r.def.levels.front();
        a.last = r.def.levels.back();
    }
    return a;
}
// Rate 0 is at 700 and rate 1 at 150, so 0.2 lands at 590. starsY spreads 0 to 3 stars over the
// same height, which puts 1.5 stars at 425, level with a 50% win rate.
double rateY(double rate) { return kBottom - (kBottom - kTop) * rate; }
double starsY(double stars) { return kBottom - (kBottom - kTop) * stars / 3.0; }

std::string percent(double rate) {
    char s[16];
    std::snprintf(s, sizeof s, "%.0f%%", rate * 100);
    return s;
}

void drawFrame(cairo_t* c, const SimReport& r) {
    colour(c, {1, 1, 1});
    cairo_paint(c);
    colour(c, kInk);
    text(c, "Difficulty curve: win rate (95% interval) and mean stars per level", kLeft, 48, 28,
         true);
    const SimDef& d = r.def;
    std::string sub = "levels " + levelListText(d.levels) + ", " + std::to_string(r.attempts) +
                      " attempts (" + std::to_string(d.runs) + " per level and mode" +
                      (d.everyVariant ? ", every mode and shape" : "") + "), seed " +
                      std::to_string(d.seed) + ", " + styleName(d.bot) + " bot" +
                      (d.boosters ? " with boosters" : "") + (d.playOn ? ", playing on" : "");
    colour(c, {0.4, 0.4, 0.45});
    text(c, sub, kLeft, 80, 17);

    // The zones designers ask about first.
    colour(c, kWallBand);
    cairo_rectangle(c, kLeft, rateY(kWallWinRate), kRight - kLeft, rateY(0) - rateY(kWallWinRate));
    cairo_fill(c);
    colour(c, kFreeBand);
    cairo_rectangle(c, kLeft, rateY(1), kRight - kLeft, rateY(kFreeWinRate) - rateY(1));
    cairo_fill(c);

    cairo_set_line_width(c, 1);
    for (int p = 0; p <= 100; p += 25) {
        colour(c, kGrid);
        cairo_move_to(c, kLeft, rateY(p / 100.0) + 0.5);
        cairo_line_to(c, kRight, rateY(p / 100.0) + 0.5);
        cairo_stroke(c);
        colour(c, kInk);
        text(c, percent(p / 100.0), kLeft - 10, rateY(p / 100.0) + 6, 15, false, 1);
    }
    for (int s = 0; s <= 3; ++s) {
        colour(c, kStars);
        text(c, std::to_string(s) + " \u2605", kRight + 10, starsY(s) + 6, 15, true);
    }
    // The save and restore pairs confine the rotation to one axis title; without them all later
    // drawing would be turned as well. The left title reads upwards, the right one downwards.
    cairo_save(c);
    colour(c, kInk);
    cairo_translate(c, 34, (kTop + kBottom) / 2);
    cairo_rotate(c, -1.5707963);
    text(c, "win rate", 0, 0, 17, true, 0.5);
    cairo_restore(c);
    cairo_save(c);
    colour(c, kStars);
    cairo_translate(c, kRight + 70, (kTop + kBottom) / 2);
    cairo_rotate(c, 1.5707963);
    text(c, "mean stars", 0, 0, 17, true, 0.5);
    cairo_restore(c);
}

// A label on a white plate, so it reads over the bars.
void plate(cairo_t* c, const std::string& s, double x, double y, Rgb ink) {
    cairo_select_font_face(c, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(c, 14);
    cairo_text_extents_t e;
    cairo_text_extents(c, s.c_str(), &e);
    colour(c, {1, 1, 1}, 0.85);
    cairo_rectangle(c, x - 5, y - 15, e.x_advance + 10, 20);
    cairo_fill(c);
    colour(c, ink);
    text(c, s, x, y, 14, true);
}

// The two limits over the bars: where a level becomes a wall or free.
void drawLimits(cairo_t* c) {
    const double dashes[2] = {10, 5};
    cairo_set_dash(c, dashes, 2, 0);
    cairo_set_line_width(c, 2);
    for (auto [rate, ink] : {std::pair{kWallWinRate, kWall}, std::pair{kFreeWinRate, kFree}}) {
        colour(c, ink);
        cairo_move_to(c, kLeft, rateY(rate));
        cairo_line_to(c, kRight, rateY(rate));
        cairo_stroke(c);
    }
    // The dash pattern stays in the context, so it is cleared here; otherwise the whisker in the
    // legend would come out dashed.
    cairo_set_dash(c, nullptr, 0, 0);
    // The percentages in these labels are fixed text and do not follow kWallWinRate and
    // kFreeWinRate, so a changed limit needs new wording here and in drawLegend.
    plate(c, "walls: win rate under 20%", kLeft + 10, rateY(kWallWinRate) - 8, kWall);
    plate(c, "free: over 95%", kLeft + 10, rateY(kFreeWinRate) + 22, kFree);
}

void drawMilestones(cairo_t* c, const Axis& axis) {
    const double dashes[2] = {6, 4};
    // The lines step by 15 on their own, while drawLevels outlines bars by the report's milestone
    // flag, so the two rules have to agree for line and outline to meet.
    for (int level = 15; level <= GameRules::kLevelCount; level += 15) {
        if (!axis.shows(level)) continue;
        colour(c, kGold, 0.8);
        cairo_set_line_width(c, 2);
        cairo_set_dash(c, dashes, 2, 0);
        cairo_move_to(c, axis.x(level), kTop - 6);
        cairo_line_to(c, axis.x(level), kLossBottom);
        cairo_stroke(c);
        cairo_set_dash(c, nullptr, 0, 0);
        colour(c, kGold);
        text(c, "\u2605" + std::to_string(level), axis.x(level), kTop - 12, 15, true, 0.5);
    }
}

void drawLevels(cairo_t* c, const SimReport& r, const Axis& axis) {
    const double step = axis.step();
    // Labels every 1, 5 or 15 levels, as many as fit.
    const int every = step >= 30 ? 1 : step >= 12 ? 5 : 15;
    for (const LevelCurve& p : r.curve) {
        if (!axis.shows(p.level)) continue;
        const double x = axis.x(p.level);
        // A level without attempts gets no bar, which also keeps the loss shares below from
        // dividing by zero; its number under the axis can still be drawn.
        if (p.attempts > 0) {
            const Rgb fill = p.cls == LevelClass::Wall   ? kWall
                             : p.cls == LevelClass::Free ? kFree
                                                         : kBetween;
            colour(c, fill, 0.9);
            const double top = rateY(p.winRate);
            cairo_rectangle(c, x - step * 0.36, top, step * 0.72, kBottom - top);
            cairo_fill(c);
            if (p.milestone) {
                colour(c, kGold);
                cairo_set_line_width(c, 3);
                cairo_rectangle(c, x - step * 0.36, top, step * 0.72, kBottom - top);
                cairo_stroke(c);
            }
            // The 95% interval: a whisker over the bar.
            colour(c, kInk, 0.85);
            cairo_set_line_width(c, std::max(1.0, std::min(2.0, step * 0.12)));
            const double lo = rateY(p.interval.low), hi = rateY(p.interval.high);
            cairo_move_to(c, x, lo);
            cairo_line_to(c, x, hi);
            for (double y : {lo, hi}) {
                cairo_move_to(c, x - step * 0.22, y);
                cairo_line_to(c, x + step * 0.22, y);
            }
            cairo_stroke(c);
            for (int m = 0; m < 3; ++m) {
                // A negative rate means no mark, while 0 is a real rate and gets one on the bottom
                // line. The marks are wider than the bar, so they stick out on both sides.
                if (p.modeWinRate[m] < 0) continue;
                colour(c, kModes[m]);
                cairo_rectangle(c, x - step * 0.45, rateY(p.modeWinRate[m]) - 1.5, step * 0.9, 3);
                cairo_fill(c);
            }
            // Losses by cause, stacked, as shares of the level's attempts.
            double y = kLossBottom;
            for (auto [n, ink] :
                 {std::pair{p.losses.budget, kLostBudget}, std::pair{p.losses.wheel, kLostWheel},
                  std::pair{p.losses.frames, kLostFrames}}) {
                // With 50 attempts, 10 lost to the budget and 5 to the wheel, the first piece is
                // 140 * 10 / 50 = 28 pixels high, from 930 up to 902, and the second 14, up to
                // 888.
                const double h = (kLossBottom - kLossTop) * static_cast<double>(n) /
                                 static_cast<double>(p.attempts);
                colour(c, ink);
                cairo_rectangle(c, x - step * 0.36, y - h, step * 0.72, h);
                cairo_fill(c);
                y -= h;
            }
        }
        if (p.level == axis.first || p.level == axis.last || p.level % every == 0) {
            colour(c, p.milestone ? kGold : kInk);
            text(c, std::to_string(p.level), x, kLossBottom + 22, 14, p.milestone, 0.5);
        }
    }
    colour(c, kInk);
    text(c, "level", (kLeft + kRight) / 2, kLossBottom + 48, 17, true, 0.5);

    // The losses' panel: its frame and scale.
    colour(c, kGrid);
    cairo_set_line_width(c, 1);
    for (double share : {0.0, 0.5, 1.0}) {
        const double yy = kLossBottom - (kLossBottom - kLossTop) * share;
        cairo_move_to(c, kLeft, yy + 0.5);
        cairo_line_to(c, kRight, yy + 0.5);
        cairo_stroke(c);
        colour(c, kInk);
        text(c, percent(share), kLeft - 10, yy + 5, 13, false, 1);
        colour(c, kGrid);
    }
    colour(c, kInk);
    text(c, "losses by cause (share of attempts)", kLeft, kLossTop - 12, 15, true);

    // The mean stars, joined where neighbouring levels were both in the run.
    colour(c, kStars);
    cairo_set_line_width(c, 2.5);
    // An entry without attempts clears this pointer, so no line bridges it: with 4, 5 and 7 played
    // and 6 present but unplayed, 4 and 5 are joined and 7 starts anew with its dot.
    const LevelCurve* last = nullptr;
    for (const LevelCurve& p : r.curve) {
        if (p.attempts == 0 || !axis.shows(p.level)) {
            last = nullptr;
            continue;
        }
        if (last) {
            cairo_move_to(c, axis.x(last->level), starsY(last->meanStars));
            cairo_line_to(c, axis.x(p.level), starsY(p.meanStars));
            cairo_stroke(c);
        }
        cairo_arc(c, axis.x(p.level), starsY(p.meanStars), 3.2, 0, 6.2831853);
        cairo_fill(c);
        last = &p;
    }
}

void drawLegend(cairo_t* c) {
    double x = kLeft;
    double y = kLossBottom + 90;
    auto swatch = [&](Rgb rgb, const std::string& label, bool line = false) {
        colour(c, rgb);
        if (line) cairo_rectangle(c, x, y - 7, 22, 4);
        else cairo_rectangle(c, x, y - 13, 16, 16);
        cairo_fill(c);
        colour(c, kInk);
        text(c, label, x + 26, y, 15);
        cairo_text_extents_t e;
        // This measures with the font the text call above left set, so it has to follow that call.
        // A label 100 wide moves x on by 26 + 100 + 28 = 154.
        cairo_text_extents(c, label.c_str(), &e);
        x += 26 + e.x_advance + 28;
    };
    swatch(kWall, "wall (interval under 20%)");
    swatch(kBetween, "between");
    swatch(kFree, "free (over 95%)");
    for (int m = 0; m < 3; ++m) swatch(kModes[m], std::string("mode: ") + kModeNames[m], true);
    swatch(kStars, "mean stars", true);
    swatch(kGold, "\u2605 milestone level", true);
    // The second row starts at the left edge with its baseline at 1050, ten pixels above the lower
    // edge of the image, so a third row would need a larger kHeight.
    x = kLeft;
    y += 30;
    swatch(kLostBudget, "lost: budget used up");
    swatch(kLostWheel, "lost: reshuffle wheel");
    swatch(kLostFrames, "unfinished: frame limit");
    colour(c, kInk);
    cairo_set_line_width(c, 1.5);
    cairo_move_to(c, x + 8, y - 14);
    cairo_line_to(c, x + 8, y + 2);
    cairo_stroke(c);
    text(c, "95% interval of the win rate", x + 20, y, 15);
}

}  // namespace

bool curvePng(const SimReport& report, std::string& png, std::string& error) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> c(cairo_create(surface.get()),
                                                         cairo_destroy);
    const Axis axis = axisOf(report);
    drawFrame(c.get(), report);
    drawMilestones(c.get(), axis);
    drawLevels(c.get(), report, axis);
    drawLimits(c.get());
    drawLegend(c.get());
    cairo_surface_flush(surface.get());
    // cairo keeps an error in the context and ignores later drawing, so one check after all the
    // steps covers them. png is still untouched when this fails.
    if (cairo_status(c.get()) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cannot draw the chart: ") + cairo_status_to_string(cairo_status(c.get()));
        return false;
    }
    // The callback receives the encoded image in pieces and appends them, so a string used before
    // has to be emptied first. A failed encoding can leave some pieces in it.
    png.clear();
    const cairo_status_t encoded = cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    if (encoded != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot encode the chart: ") + cairo_status_to_string(encoded);
        return false;
    }
    return true;
}

bool drawCurve(const SimReport& report, const std::string& path, std::string& error) {
    std::string png;
    // The && stops at a failed drawing, so nothing is written then and an older chart at path
    // stays as it was.
    return curvePng(report, png, error) && writeWholeFile(path, png, error);
}
