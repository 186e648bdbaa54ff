/*
 * Turns the alpha channel of an image into sorted pixel runs per row, so that questions about a
 * rectangle need no pixels afterwards. One set of runs holds fully opaque stretches and answers
 * isOpaque; the other holds stretches with any alpha and answers visibleBox. Both are half-open
 * start and end pairs in one flat array, and entries y and y + 1 of the start tables bound row y.
 * Short opaque runs are dropped and near visible runs merged, so the answers err towards not
 * opaque and towards a larger box.
 */
#include "glint/opacity_map.h"

#include <algorithm>

namespace glint {

OpacityMap OpacityMap::fromRGBA(const uint8_t* rgba, int w, int h) {
    OpacityMap m;
    // Run ends go up to w and are stored in 16 bits, hence the width limit. Refused input gives an
    // empty map.
    if (!rgba || w <= 0 || h <= 0 || w > 0xFFFF) return m;
    m.width_ = w;
    m.rowStart_.reserve(size_t(h) + 1);
    m.visibleStart_.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        m.rowStart_.push_back(uint32_t(m.runs_.size()));
        m.visibleStart_.push_back(uint32_t(m.visible_.size()));
        const uint8_t* row = rgba + size_t(y) * size_t(w) * 4;
        auto alpha = [row](int x) { return row[size_t(x) * 4 + 3]; };
        for (int x = 0; x < w;) {
            while (x < w && alpha(x) != 255) ++x;
            const int start = x;
            while (x < w && alpha(x) == 255) ++x;
            if (x - start >= kMinRun) {
                m.runs_.push_back(uint16_t(start));
                m.runs_.push_back(uint16_t(x));
            }
        }
        const size_t rowVisible = m.visible_.size();
        for (int x = 0; x < w;) {
            while (x < w && alpha(x) == 0) ++x;
            // Stops at trailing transparent pixels, which would otherwise leave an empty run at
            // the row's end.
            if (x == w) break;
            const int start = x;
            while (x < w && alpha(x) != 0) ++x;
            // The rowVisible test keeps a run from merging with the last one of the row above.
            if (m.visible_.size() > rowVisible && start - m.visible_.back() < kMergeGap) {
                m.visible_.back() = uint16_t(x);
            } else {
                m.visible_.push_back(uint16_t(start));
                m.visible_.push_back(uint16_t(x));
            }
        }
    }
    m.rowStart_.push_back(uint32_t(m.runs_.size()));
    m.visibleStart_.push_back(uint32_t(m.visible_.size()));
    m.runs_.shrink_to_fit();
    m.visible_.shrink_to_fit();
    return m;
}

OpacityMap OpacityMap::opaque(int w, int h) {
    OpacityMap m;
    if (w <= 0 || h <= 0 || w > 0xFFFF) return m;
    m.width_ = w;
    m.rowStart_.resize(size_t(h) + 1);
    // One run per row means two entries per row: for h = 2 the table is 0, 2, 4.
    for (int y = 0; y <= h; ++y) m.rowStart_[size_t(y)] = uint32_t(y) * 2;
    m.runs_.resize(size_t(h) * 2);
    for (int y = 0; y < h; ++y) {
        m.runs_[size_t(y) * 2] = 0;
        m.runs_[size_t(y) * 2 + 1] = uint16_t(w);
    }
    m.visibleStart_ = m.rowStart_;
    m.visible_ = m.runs_;
    return m;
}

bool OpacityMap::visibleBox(int x0, int y0, int x1, int y1, int box[4]) const {
    const int height = int(visibleStart_.size()) - 1;
    if (visibleStart_.empty() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height || x0 > x1 ||
        y0 > y1)
        return false;
    // Starts inside out, so the first hit sets every side and an untouched box is recognised
    // below.
    int bx0 = x1, bx1 = x0, by0 = y1, by1 = y0;
    for (int y = y0; y < y1; ++y) {
        for (uint32_t i = visibleStart_[size_t(y)]; i < visibleStart_[size_t(y) + 1]; i += 2) {
            const int a = std::max(x0, int(visible_[i])), b = std::min(x1, int(visible_[i + 1]));
            if (a >= b) continue;
            bx0 = std::min(bx0, a);
            bx1 = std::max(bx1, b);
            by0 = std::min(by0, y);
            by1 = y + 1;
        }
    }
    // Nothing visible still returns true, with an empty box at (x0, y0); false means that the
    // rectangle does not fit the map.
    if (bx0 >= bx1) bx0 = bx1 = x0, by0 = by1 = y0;
    box[0] = bx0, box[1] = by0, box[2] = bx1, box[3] = by1;
    return true;
}

bool OpacityMap::isOpaque(int x0, int y0, int x1, int y1) const {
    const int height = int(rowStart_.size()) - 1;
    if (empty() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height || x0 >= x1 || y0 >= y1)
        return false;
    for (int y = y0; y < y1; ++y) {
        bool covered = false;
        for (uint32_t i = rowStart_[size_t(y)]; i < rowStart_[size_t(y) + 1]; i += 2) {
            if (runs_[i] > x0) break;  // runs are in order: none further along holds x0
            // One run must span the whole width: separate opaque runs have a gap between them and
            // cannot cover it together.
            if (runs_[i + 1] >= x1) {
                covered = true;
                break;
            }
        }
        if (!covered) return false;
    }
    return true;
}

}  // namespace glint
