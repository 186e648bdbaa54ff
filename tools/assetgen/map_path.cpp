#include "map_path.h"

#include <cmath>

namespace assetgen {

namespace {

// Three sweeps across the map per region; each sweep ends in a rounded turn. The sweeps sag and
// rise a little so the road looks walked rather than ruled.
constexpr double k_left = 330, k_right = 798;  // where the sweeps turn
constexpr double k_turn_rx = 66;               // horizontal reach of a turn beyond that

struct Sweep {
    double y;  // height of the sweep's middle
    bool rightwards;
};

std::vector<Sweep> sweeps() {
    std::vector<Sweep> out;
    for (int r = 0; r < k_regions; ++r) {
        double lo = k_region_bands[r], hi = k_region_bands[r + 1];
        // Room for the map's bottom row of buttons (they reach 135 up the screen while the map
        // rests on its lowest position) under level 1 and its star ribbon, and for the player
        // marker over level 105.
        if (r == 0) lo += 150;
        if (r == k_regions - 1) hi -= 30;
        double pad = (hi - lo) * 0.16;
        for (int q = 0; q < 3; ++q) {
            double y = lo + pad + (hi - lo - 2 * pad) * q / 2.0;
            out.push_back({y, (r * 3 + q) % 2 == 0});
        }
    }
    return out;
}

double sag(double x, int index) {
    return 22 * std::sin((x - k_left) / (k_right - k_left) * M_PI * 2 + index * 1.7);
}

std::vector<Point> build_road() {
    std::vector<Sweep> s = sweeps();
    std::vector<Point> pts;
    const int steps = 120;
    // Lead-in from the bottom edge to the first sweep.
    pts.push_back({k_left - 40, 0});
    for (size_t i = 0; i < s.size(); ++i) {
        double x0 = s[i].rightwards ? k_left : k_right, x1 = s[i].rightwards ? k_right : k_left;
        for (int k = 0; k <= steps; ++k) {
            double x = x0 + (x1 - x0) * k / steps;
            pts.push_back({x, s[i].y + sag(x, static_cast<int>(i))});
        }
        if (i + 1 < s.size()) {
            // Half-ellipse turn from this sweep's end to the next sweep's start.
            double ya = s[i].y + sag(x1, static_cast<int>(i));
            double yb = s[i + 1].y + sag(x1, static_cast<int>(i + 1));
            double cy = (ya + yb) / 2, ry = (yb - ya) / 2;
            double dir = s[i].rightwards ? 1 : -1;
            for (int k = 1; k < 40; ++k) {
                double a = -M_PI / 2 + M_PI * k / 40;
                pts.push_back({x1 + dir * k_turn_rx * std::cos(a), cy + ry * std::sin(a)});
            }
        }
    }
    pts.push_back({pts.back().x + (s.back().rightwards ? 60 : -60), k_map_h});
    return pts;
}

std::array<Point, k_levels> build_levels() {
    // Each region's three sweeps (and the turns between them) carry its fifteen levels, evenly
    // spaced by length, so the player walks the same distance from level to level.
    const std::vector<Point>& r = road();
    std::vector<double> along(r.size(), 0);
    for (size_t i = 1; i < r.size(); ++i)
        along[i] = along[i - 1] + std::hypot(r[i].x - r[i - 1].x, r[i].y - r[i - 1].y);
    std::vector<Sweep> s = sweeps();
    auto position_of = [&](double x, double y) {
        // Length along the road of the road point nearest to (x, y).
        size_t best = 0;
        double bd = 1e18;
        for (size_t i = 0; i < r.size(); ++i) {
            double d = std::hypot(r[i].x - x, r[i].y - y);
            if (d < bd) bd = d, best = i;
        }
        return along[best];
    };
    auto at_length = [&](double len) {
        size_t i = 1;
        while (i + 1 < r.size() && along[i] < len) ++i;
        double t = (len - along[i - 1]) / (along[i] - along[i - 1]);
        return Point{r[i - 1].x + (r[i].x - r[i - 1].x) * t,
                     r[i - 1].y + (r[i].y - r[i - 1].y) * t};
    };
    std::array<Point, k_levels> out{};
    for (int reg = 0; reg < k_regions; ++reg) {
        const Sweep& first = s[reg * 3];
        const Sweep& last = s[reg * 3 + 2];
        double x_first = first.rightwards ? k_left : k_right;
        double x_last = last.rightwards ? k_right : k_left;
        double a = position_of(x_first, first.y + sag(x_first, reg * 3));
        double b = position_of(x_last, last.y + sag(x_last, reg * 3 + 2));
        for (int k = 0; k < 15; ++k) {
            Point p = at_length(a + (b - a) * k / 14.0);
            out[reg * 15 + k] = {std::round(p.x), std::round(p.y)};
        }
    }
    return out;
}

}  // namespace

const std::vector<Point>& road() {
    static const std::vector<Point> r = build_road();
    return r;
}

const std::array<Point, k_levels>& level_points() {
    static const std::array<Point, k_levels> p = build_levels();
    return p;
}

}  // namespace assetgen
