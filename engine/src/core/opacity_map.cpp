#include "glint/opacity_map.h"

namespace glint {

OpacityMap OpacityMap::fromRGBA(const uint8_t* rgba, int w, int h) {
    OpacityMap m;
    if (!rgba || w <= 0 || h <= 0 || w > 0xFFFF) return m;
    m.width_ = w;
    m.rowStart_.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        m.rowStart_.push_back(uint32_t(m.runs_.size()));
        const uint8_t* row = rgba + size_t(y) * size_t(w) * 4;
        int x = 0;
        while (x < w) {
            while (x < w && row[size_t(x) * 4 + 3] != 255) ++x;
            const int start = x;
            while (x < w && row[size_t(x) * 4 + 3] == 255) ++x;
            if (x - start >= kMinRun) {
                m.runs_.push_back(uint16_t(start));
                m.runs_.push_back(uint16_t(x));
            }
        }
    }
    m.rowStart_.push_back(uint32_t(m.runs_.size()));
    m.runs_.shrink_to_fit();
    return m;
}

OpacityMap OpacityMap::opaque(int w, int h) {
    OpacityMap m;
    if (w <= 0 || h <= 0 || w > 0xFFFF) return m;
    m.width_ = w;
    m.rowStart_.resize(size_t(h) + 1);
    for (int y = 0; y <= h; ++y) m.rowStart_[size_t(y)] = uint32_t(y) * 2;
    m.runs_.resize(size_t(h) * 2);
    for (int y = 0; y < h; ++y) {
        m.runs_[size_t(y) * 2] = 0;
        m.runs_[size_t(y) * 2 + 1] = uint16_t(w);
    }
    return m;
}

bool OpacityMap::isOpaque(int x0, int y0, int x1, int y1) const {
    const int height = int(rowStart_.size()) - 1;
    if (empty() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height || x0 >= x1 || y0 >= y1)
        return false;
    for (int y = y0; y < y1; ++y) {
        bool covered = false;
        for (uint32_t i = rowStart_[size_t(y)]; i < rowStart_[size_t(y) + 1]; i += 2) {
            if (runs_[i] > x0) break;  // runs are in order: none further along holds x0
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
