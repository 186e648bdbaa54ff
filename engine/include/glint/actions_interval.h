// Glint interval actions: changes of position, scale, rotation, opacity and colour over time,
// the delay and the Catmull-Rom path.
//
// Depends on: action.h, geometry.h.
//
// Design decisions:
// - "To" actions read their start value when they start and end exactly on their target;
//   "By" actions end exactly on start + change (computed once, not accumulated per frame).
// - RotateTo turns the short way (at most 180 degrees) and ends on the target angle taken
//   modulo 360 the way the turn arrives at it.
// - FadeIn runs opacity from 0 to 255 and FadeOut from 255 to 0 whatever the opacity was;
//   FadeTo starts from the current opacity.
// - A Catmull-Rom path starts on its first point (not where the node is) and passes through
//   every point, reaching the last exactly; CatmullRomBy's points are offsets from the start.
#pragma once

#include <cstdint>
#include <vector>

#include "glint/action.h"
#include "glint/geometry.h"

namespace glint {

// Moves to an absolute position.
class MoveTo : public IntervalAction {
  public:
    // Moves to `position` in `duration` seconds (autoreleased).
    static MoveTo* create(float duration, Point position);
    MoveTo(float duration, Point position) : IntervalAction(duration), end_(position) {}
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Point start_, end_;
};

// Moves by an offset.
class MoveBy : public MoveTo {
  public:
    // Moves by `delta` in `duration` seconds (autoreleased).
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : MoveTo(duration, {}), delta_(delta) {}
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    Vec2 delta_;
};

// Scales to absolute factors.
class ScaleTo : public IntervalAction {
  public:
    // Scales uniformly to `scale` (autoreleased).
    static ScaleTo* create(float duration, float scale);
    // Scales to `sx`, `sy` (autoreleased).
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), endX_(sx), endY_(sy) {}
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1.f, startY_ = 1.f, endX_, endY_;
};

// Multiplies the scale.
class ScaleBy : public ScaleTo {
  public:
    // Multiplies both scales by `factor` (autoreleased).
    static ScaleBy* create(float duration, float factor);
    // Multiplies the scales by `fx`, `fy` (autoreleased).
    static ScaleBy* create(float duration, float fx, float fy);
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, 1.f, 1.f), fx_(fx), fy_(fy) {}
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float fx_, fy_;
};

// Turns to an absolute angle the short way.
class RotateTo : public IntervalAction {
  public:
    // Turns to `degrees` (clockwise) in `duration` seconds (autoreleased).
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees) : IntervalAction(duration), goal_(degrees) {}
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float goal_;
    float start_ = 0.f, end_ = 0.f;
};

// Turns by an angle.
class RotateBy : public RotateTo {
  public:
    // Turns by `degrees` (clockwise) in `duration` seconds (autoreleased).
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees) : RotateTo(duration, 0.f), delta_(degrees) {}
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float delta_;
};

// Changes opacity from a start to an end value.
class FadeTo : public IntervalAction {
  public:
    // Fades from the current opacity to `opacity` (autoreleased).
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), end_(opacity) {}
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t start_ = 255, end_;
};

// Fades from transparent to opaque.
class FadeIn : public FadeTo {
  public:
    // Runs opacity 0 -> 255 (autoreleased).
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    FadeIn* clone() const override;
    void startWithTarget(Node* target) override;
};

// Fades from opaque to transparent.
class FadeOut : public FadeTo {
  public:
    // Runs opacity 255 -> 0 (autoreleased).
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    FadeOut* clone() const override;
    void startWithTarget(Node* target) override;
};

// Changes colour to an absolute colour.
class TintTo : public IntervalAction {
  public:
    // Tints from the current colour to `color` (autoreleased).
    static TintTo* create(float duration, Color3B color);
    TintTo(float duration, Color3B color) : IntervalAction(duration), end_(color) {}
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Color3B start_, end_;
};

// Changes colour by signed amounts per channel (the result stays within 0..255).
class TintBy : public TintTo {
  public:
    // Tints by (dr, dg, db) (autoreleased).
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy(float duration, int16_t dr, int16_t dg, int16_t db)
        : TintTo(duration, {}), dr_(dr), dg_(dg), db_(db) {}
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    int16_t dr_, dg_, db_;
};

class DelayTime : public IntervalAction {
  public:
    // Does nothing for `duration` seconds (autoreleased).
    static DelayTime* create(float duration);
    explicit DelayTime(float duration) : IntervalAction(duration) {}
    DelayTime* clone() const override;
    void update(float) override {}
};

// Moves along a Catmull-Rom spline through absolute points.
class CatmullRomTo : public IntervalAction {
  public:
    // Follows `points` in `duration` seconds (autoreleased); an empty path does nothing.
    static CatmullRomTo* create(float duration, std::vector<Point> points);
    CatmullRomTo(float duration, std::vector<Point> points)
        : IntervalAction(duration), points_(std::move(points)) {}
    CatmullRomTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The point of the spline at progress `t` (0..1) through `points`, offset by `origin`.
    static Point pointAt(const std::vector<Point>& points, float t, Point origin = {});

  protected:
    std::vector<Point> points_;
    Point origin_;
};

// Moves along a Catmull-Rom spline through points relative to the start position.
class CatmullRomBy : public CatmullRomTo {
  public:
    // Follows offsets `points` from where the node starts (autoreleased).
    static CatmullRomBy* create(float duration, std::vector<Point> points);
    CatmullRomBy(float duration, std::vector<Point> points)
        : CatmullRomTo(duration, std::move(points)) {}
    CatmullRomBy* clone() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace glint
