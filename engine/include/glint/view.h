// Glint view: how the design canvas maps onto the window.
//
// The game lays everything out on a design canvas (768 x 1280 points); the window has some
// frame size in pixels. A resolution policy decides the scale:
//   ExactFit    - stretch each axis on its own (aspect not kept);
//   NoBorder    - one scale, large enough to cover the whole window; the overflow is cropped, so
//                 only part of the canvas (the visible rectangle) is on screen;
//   ShowAll     - one scale, small enough to show the whole canvas; bars fill the rest;
//   FixedHeight - the canvas height fills the window, the canvas width follows the window;
//   FixedWidth  - the same with the axes swapped;
//   Expand      - one scale, small enough to show the whole canvas (as ShowAll), but instead of
//                 bars the visible rectangle reaches past the canvas to the window's edges on
//                 the longer side, centred on it; what the game draws there is shown. So nothing
//                 of the canvas is ever cropped, and a window of another shape only adds room.
// Points have their origin at the bottom-left, y up; window pixels arrive top-left, y down;
// GL pixel rectangles (viewport, scissor) are bottom-left. Pure math: the GL calls belong to the
// renderer. Until both sizes are set every scale is 1 and the visible area is the design canvas.
#pragma once

#include "glint/geometry.h"

namespace glint {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth, Expand };

// A rectangle of whole pixels, bottom-left origin (what glViewport and glScissor take).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class View {
  public:
    // The view of the game's window (the one the director owns).
    static View& shared();

    // The window's drawable size in pixels.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frame_; }

    void setDesignResolution(Size points, ResolutionPolicy policy);
    // The canvas size in points; under FixedHeight/FixedWidth one side follows the window.
    Size designResolution() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }

    // Pixels per point along each axis.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // Where the whole canvas lies in the window, in GL pixels (may exceed the window).
    PixelRect viewport() const;
    // What the window draws: the rectangle of points (drawnArea) shown on the GL pixel rectangle
    // (drawnViewport). The whole canvas, except under Expand, where it is the visible rectangle
    // (the canvas and the room around it) on the whole window.
    Rect drawnArea() const;
    PixelRect drawnViewport() const;
    // The part of the canvas that is on screen, in points (under Expand it reaches past the
    // canvas: the origin is then negative on the longer side).
    Size visibleSize() const { return visibleSize_; }
    Vec2 visibleOrigin() const { return visibleOrigin_; }
    Rect visibleRect() const { return Rect(visibleOrigin_, visibleSize_); }

    // A window pixel position (top-left origin, y down) in points on the canvas.
    Vec2 windowToPoint(Vec2 pixel) const;
    // The inverse: a canvas point as a window pixel position (top-left origin, y down).
    Vec2 pointToWindow(Vec2 point) const;
    // A rectangle in points as the GL scissor rectangle in pixels; edges are rounded to the
    // nearest pixel so that neighbouring rectangles neither overlap nor leave a gap.
    PixelRect scissorPixels(const Rect& points) const;

  private:
    void update();

    Size frame_;
    Size requestedDesign_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    Vec2 viewportOrigin_;
    Size viewportSize_;
    Size visibleSize_;
    Vec2 visibleOrigin_;
};

}  // namespace glint
