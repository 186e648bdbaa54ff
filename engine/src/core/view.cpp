/*
 * Maps the canvas, measured in design points, onto a window measured in pixels. Each change of
 * window size, design size or policy runs update, which derives the scales, the viewport and the
 * visible rectangle together. The conversion methods only read those results, so they agree with
 * each other. Points count upwards from the bottom, window positions downwards from the top.
 */
#include "glint/view.h"

#include "glint/director.h"

#include <algorithm>
#include <cmath>

namespace glint {

View& View::shared() { return Director::instance().view(); }

void View::setFrameSize(Size pixels) {
    frame_ = Size(std::max(0.f, pixels.width), std::max(0.f, pixels.height));
    update();
}

void View::setDesignResolution(Size points, ResolutionPolicy policy) {
    requestedDesign_ = Size(std::max(0.f, points.width), std::max(0.f, points.height));
    policy_ = policy;
    update();
}

void View::update() {
    // Starts from the requested size each time, because the fixed-width and fixed-height policies
    // overwrite one side of design_.
    design_ = requestedDesign_;
    bool ready = frame_.width > 0 && frame_.height > 0 && design_.width > 0 && design_.height > 0;
    if (!ready) {
        // While a size is missing the scales are 1, so windowToPoint never divides by zero.
        scaleX_ = scaleY_ = 1.f;
        viewportOrigin_ = Vec2();
        viewportSize_ = design_;
        visibleSize_ = design_;
        visibleOrigin_ = Vec2();
        return;
    }
    float sx = frame_.width / design_.width;
    float sy = frame_.height / design_.height;
    // Example: a 1920x1080 window and a 960x640 design give sx = 2 and sy = 1.6875. NoBorder takes
    // 2 and crops the height, ShowAll takes 1.6875 and leaves bars at the sides, and FixedHeight
    // widens the design to about 1137.8 points.
    switch (policy_) {
        case ResolutionPolicy::ExactFit: break;
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll:
        case ResolutionPolicy::Expand: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            design_.width = frame_.width / sx;
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            design_.height = frame_.height / sy;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    viewportSize_ = Size(design_.width * sx, design_.height * sy);
    viewportOrigin_ = Vec2((frame_.width - viewportSize_.width) * 0.5f,
                           (frame_.height - viewportSize_.height) * 0.5f);
    // Cropped (NoBorder) or widened (Expand), the visible rectangle is the window in points,
    // centred on the canvas.
    if (policy_ == ResolutionPolicy::NoBorder || policy_ == ResolutionPolicy::Expand) {
        // In the same example NoBorder shows 960x540 points starting at y = 50, while Expand shows
        // about 1137.8x640 starting at x = -88.9.
        visibleSize_ = Size(frame_.width / sx, frame_.height / sy);
        visibleOrigin_ = Vec2((design_.width - visibleSize_.width) * 0.5f,
                              (design_.height - visibleSize_.height) * 0.5f);
    } else {
        visibleSize_ = design_;
        visibleOrigin_ = Vec2();
    }
}

namespace {

// Edges are rounded one by one (not origin and size), so rectangles that share an edge in points
// share it in pixels too.
PixelRect roundedRect(double x0, double y0, double x1, double y1) {
    auto pixel = [](double v) {
        v = std::nearbyint(v);
        // Casting an out-of-range or non-finite value to int is undefined, hence the test and the
        // clamp. The limit also keeps the difference of two edges, at most 2e9, within a 32-bit
        // int.
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 0;
    };
    int left = pixel(x0), bottom = pixel(y0);
    return {left, bottom, std::max(0, pixel(x1) - left), std::max(0, pixel(y1) - bottom)};
}

}  // namespace

PixelRect View::viewport() const {
    return roundedRect(viewportOrigin_.x, viewportOrigin_.y,
                       viewportOrigin_.x + viewportSize_.width,
                       viewportOrigin_.y + viewportSize_.height);
}

Rect View::drawnArea() const {
    if (policy_ == ResolutionPolicy::Expand) return visibleRect();
    return Rect(Vec2(), design_);
}

// Expand draws over the whole window, to match drawnArea. A window side that isn't known yet is
// replaced by the design's.
PixelRect View::drawnViewport() const {
    if (policy_ != ResolutionPolicy::Expand) return viewport();
    return roundedRect(0, 0, frame_.width > 0 ? frame_.width : design_.width,
                       frame_.height > 0 ? frame_.height : design_.height);
}

Vec2 View::windowToPoint(Vec2 pixel) const {
    float yUp = frame_.height - pixel.y;
    return Vec2((pixel.x - viewportOrigin_.x) / scaleX_, (yUp - viewportOrigin_.y) / scaleY_);
}

Vec2 View::pointToWindow(Vec2 point) const {
    float x = point.x * scaleX_ + viewportOrigin_.x;
    float yUp = point.y * scaleY_ + viewportOrigin_.y;
    return Vec2(x, frame_.height - yUp);
}

// A negative width or height becomes zero, giving an empty scissor. The far edges are added up in
// double before scaling, so that float rounding doesn't shift them.
PixelRect View::scissorPixels(const Rect& points) const {
    double w = std::max(0.f, points.size.width), h = std::max(0.f, points.size.height);
    double x = points.origin.x, y = points.origin.y;
    return roundedRect(x * scaleX_ + viewportOrigin_.x, y * scaleY_ + viewportOrigin_.y,
                       (x + w) * scaleX_ + viewportOrigin_.x,
                       (y + h) * scaleY_ + viewportOrigin_.y);
}

}  // namespace glint
