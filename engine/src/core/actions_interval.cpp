/*
 * Moves, scales, turns, fades and tints a node over time by blending between a start and an end
 * value. startWithTarget reads the start from the node when the action begins, and update(t) then
 * writes an absolute blended value, with t at 1 giving the exact end. The By variants keep an
 * offset or factor and work out the end from the start they have just read, so the base start must
 * run first. clone builds a fresh action from the creation parameters and carries over no start
 * value.
 */
#include "glint/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "glint/node.h"

namespace glint {
namespace {

// Linear blend that lands exactly on `b` at t = 1.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

Point lerp(Point a, Point b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

// Blends in float because b may be smaller than a, then rounds: from 0 to 255 at t = 0.5 gives
// 127.5, stored as 128. The clamp matters when t is below 0, where the blend can leave the byte
// range and would wrap in the cast.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    if (t >= 1.f) return b;
    float v = float(a) + (float(b) - float(a)) * t;
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// The sum is made in int so it can pass the byte range before clamping: 200 + 100 gives 255, and
// 20 - 50 gives 0.
uint8_t addClamped(uint8_t v, int16_t d) { return uint8_t(std::clamp(int(v) + int(d), 0, 255)); }

}  // namespace

// ------------------------------------------------------------------------------ move

MoveTo* MoveTo::create(float duration, Point position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) { target_->setPosition(lerp(start_, end_, t)); }

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

// Passes delta_, not end_, because end_ is an absolute place that belongs to one run on one node.
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // Recomputed at each start: a node at x = 10 with a delta of 5 ends at 15, and a second run
    // from there ends at 20.
    end_ = start_ + delta_;
}

// ------------------------------------------------------------------------------ scale

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    float sx = lerp(startX_, endX_, t), sy = lerp(startY_, endY_, t);
    // Through setScale when uniform, so nodes that override it see a uniform scale.
    if (sx == sy) {
        target_->setScale(sx);
    } else {
        target_->setScaleX(sx);
        target_->setScaleY(sy);
    }
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return autoreleased(new ScaleBy(duration, factor, factor));
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    return autoreleased(new ScaleBy(duration, fx, fy));
}

ScaleBy* ScaleBy::clone() const { return create(duration_, fx_, fy_); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Factors multiply the scale found at the start, so 2 with a factor of 1.5 ends at 3, and a
    // scale of 0 stays 0.
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

// ------------------------------------------------------------------------------ rotate

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

// Uses goal_ as it was given, since end_ is rewritten at the start and may lie outside one turn.
RotateTo* RotateTo::clone() const { return create(duration_, goal_); }

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // When both angles reduce to 0 up to 360, the corrections below pick the shorter way round.
    // From 350 to 10 the difference is -340, which becomes 20, so end_ is 370 and the node turns
    // forward through 360. A difference of exactly 180 is left alone.
    start_ = std::fmod(target->rotation(), 360.f);
    float diff = std::fmod(goal_, 360.f) - start_;
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    end_ = start_ + diff;
}

void RotateTo::update(float t) { target_->setRotation(lerp(start_, end_, t)); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

void RotateBy::startWithTarget(Node* target) {
    // Not RotateTo's start, which would aim at its destination: a By action starts from here.
    IntervalAction::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    // Kept unwrapped, so a delta of 720 makes two full turns instead of none.
    start_ = target->rotation();
    end_ = start_ + delta_;
}

// ------------------------------------------------------------------------------ fade

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) { target_->setOpacity(lerp8(start_, end_, t)); }

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

FadeIn* FadeIn::clone() const { return create(duration_); }

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow FadeTo's start, which stores the node's current opacity here; the fade runs from
    // 0 whatever the node showed before.
    start_ = 0;
}

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

FadeOut* FadeOut::clone() const { return create(duration_); }

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    start_ = 255;
}

// ------------------------------------------------------------------------------ tint

TintTo* TintTo::create(float duration, Color3B color) {
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    target_->setColor(
        {lerp8(start_.r, end_.r, t), lerp8(start_.g, end_.g, t), lerp8(start_.b, end_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    // Each channel is clamped once, here, and the blend then runs evenly to the clamped end. Red
    // 200 with a change of 100 aims at 255 and stands at 228 halfway.
    end_ = {addClamped(start_.r, dr_), addClamped(start_.g, dg_), addClamped(start_.b, db_)};
}

// ------------------------------------------------------------------------------ delay

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

DelayTime* DelayTime::clone() const { return create(duration_); }

// ------------------------------------------------------------------------------ Catmull-Rom

CatmullRomTo* CatmullRomTo::create(float duration, std::vector<Point> points) {
    return autoreleased(new CatmullRomTo(duration, std::move(points)));
}

CatmullRomTo* CatmullRomTo::clone() const { return create(duration_, points_); }

void CatmullRomTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // A zero origin makes the points absolute positions.
    origin_ = Point();
}

// Returns the origin for an empty path and the single point for a path of one. The ends are
// returned directly, so the curve starts and lands on them without rounding error, and the code
// below can rely on at least two points.
Point CatmullRomTo::pointAt(const std::vector<Point>& points, float t, Point origin) {
    size_t n = points.size();
    if (n == 0) return origin;
    if (n == 1 || t <= 0.f) return origin + points.front();
    if (t >= 1.f) return origin + points.back();
    // Segment i runs from point i to point i + 1; the end points repeat at the edges.
    float scaled = t * float(n - 1);
    // With 4 points and t = 0.5, scaled is 1.5, so i is 1 and u is 0.5. The cap covers a t just
    // under 1 whose product rounds up to n - 1: it stays in the last segment with u = 1.
    size_t i = std::min(size_t(scaled), n - 2);
    float u = scaled - float(i);
    // Takes a signed index because the first segment asks for point -1, which clamps to point 0.
    auto at = [&](ptrdiff_t k) {
        k = std::clamp<ptrdiff_t>(k, 0, ptrdiff_t(n) - 1);
        return points[size_t(k)];
    };
    Point p0 = at(ptrdiff_t(i) - 1), p1 = at(ptrdiff_t(i)), p2 = at(ptrdiff_t(i) + 1),
          p3 = at(ptrdiff_t(i) + 2);
    float u2 = u * u, u3 = u2 * u;
    // Uniform Catmull-Rom (tension 1/2) in its polynomial form.
    Point r = (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
               (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
              0.5f;
    return origin + r;
}

void CatmullRomTo::update(float t) {
    // Without this, pointAt would return the bare origin and an empty CatmullRomTo would send the
    // node to (0, 0).
    if (points_.empty()) return;
    target_->setPosition(pointAt(points_, t, origin_));
}

CatmullRomBy* CatmullRomBy::create(float duration, std::vector<Point> points) {
    return autoreleased(new CatmullRomBy(duration, std::move(points)));
}

CatmullRomBy* CatmullRomBy::clone() const { return create(duration_, points_); }

void CatmullRomBy::startWithTarget(Node* target) {
    // Not CatmullRomTo's start: the path is relative to where the node stands now.
    IntervalAction::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    // Points are added to this place, the first one included, so a path that does not begin at (0,
    // 0) shifts the node at t = 0.
    origin_ = target->position();
}

}  // namespace glint
