// Glint opacity map: which pixels of a picture are fully opaque, kept small enough to outlive
// the pixels themselves.
//
// Depends on: nothing but the standard library.
//
// Design decisions:
// - Each row keeps its runs of fully opaque pixels (alpha 255) that are at least kMinRun long;
//   shorter runs are dropped. A rectangle is opaque when, on every row it spans, one run holds
//   its whole width. Dropping short runs only ever answers "not opaque" for narrow rectangles,
//   which costs them their unblended drawing and nothing else.
// - Each row also keeps its runs of pixels that are not fully transparent, runs closer than
//   kMergeGap joined: the box of what shows inside a rectangle, so a sprite can leave out the
//   clear margins of its frame. Joining only ever makes the box larger.
// - A sheet of frames keeps a few runs per row (a few kilobytes); a picture without alpha keeps
//   one run per row.
// - Textures build their map when they make their pixels, so a sprite can ask about its
//   rectangle long after the texture has let its pixels go to the GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glint {

class OpacityMap {
  public:
    // Opaque runs shorter than this are not kept.
    static constexpr int kMinRun = 8;
    // Visible runs closer than this are kept as one.
    static constexpr int kMergeGap = 4;

    // No picture: nothing is opaque.
    OpacityMap() = default;
    // The map of `w` x `h` straight 8-bit RGBA pixels, rows top first.
    static OpacityMap fromRGBA(const uint8_t* rgba, int w, int h);
    // A `w` x `h` picture opaque everywhere (formats without alpha, pictures known opaque).
    static OpacityMap opaque(int w, int h);

    // Whether every pixel of columns [x0, x1) and rows [y0, y1) is fully opaque; false for an
    // empty rectangle or one reaching outside the picture.
    bool isOpaque(int x0, int y0, int x1, int y1) const;
    // The box of the pixels of columns [x0, x1) and rows [y0, y1) that are not fully clear, as
    // {x0, y0, x1, y1} in `box` (x0 == x1 when none is); false when the map knows nothing there
    // (no picture, or the rectangle reaches outside it).
    bool visibleBox(int x0, int y0, int x1, int y1, int box[4]) const;
    bool empty() const { return rowStart_.empty(); }
    // Bytes the map holds (for memory reports).
    size_t byteSize() const {
        return (rowStart_.capacity() + visibleStart_.capacity()) * sizeof(uint32_t) +
               (runs_.capacity() + visible_.capacity()) * sizeof(uint16_t);
    }

  private:
    int width_ = 0;
    std::vector<uint32_t> rowStart_;      // height + 1 offsets into runs_
    std::vector<uint16_t> runs_;          // pairs: first column, column after the last
    std::vector<uint32_t> visibleStart_;  // the same for the runs of visible pixels
    std::vector<uint16_t> visible_;
};

}  // namespace glint
