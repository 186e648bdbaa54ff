// Glint action: the base classes of everything a node can animate over time.
//
// Depends on: ref.h. Concrete actions: actions_interval.h, actions_instant.h,
// actions_composite.h (all three through actions.h).
//
// Design decisions:
// - An action is started on one node at a time (Node::runAction). It keeps a raw pointer to
//   its target; the action manager keeps the target alive while it steps it and drops the
//   actions of a node that dies.
// - Every step advances by the whole frame interval, the first step included: a 0.2 s action
//   run before a frame finishes on the 12th frame at 60 fps, with its exact end value (progress
//   1 is passed exactly, and end values are stored, not recomputed).
// - Time left over when a child of a sequence or a repetition finishes flows into what comes
//   next in the same step, so chains keep their rhythm and instant actions after an interval
//   fire in the frame the interval ends.
// - stop() may be called at any moment, also from a call-back inside the action's own step;
//   composites check isRunning() after every child and return at once.
#pragma once

#include "glint/ref.h"

namespace glint {

class Node;

// Anything the action manager can step.
class Action : public Ref {
  public:
    // Tag value of an untagged action.
    static constexpr int kNoTag = -1;

    // A fresh, not running copy with the same parameters (autoreleased).
    virtual Action* clone() const = 0;
    // Binds the action to `target` and takes start values from it.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; safe to call twice and from inside the action's own step.
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    // Whether the action has finished (the manager then stops and drops it).
    virtual bool isDone() const = 0;

    // The node the action runs on, null when not running.
    Node* target() const { return target_; }
    // Whether the action is bound to a node.
    bool isRunning() const { return target_ != nullptr; }
    // Tag for lookup and stopping by tag.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a known duration (possibly 0); the building block of sequences and spawns.
class FiniteTimeAction : public Action {
  public:
    // Seconds the action takes.
    float duration() const { return duration_; }
    // Advances by `dt`; once finished returns the part of `dt` it did not need (0 while running).
    virtual double advance(double dt) = 0;
    void step(float dt) final { advance(dt); }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    float duration_ = 0.f;
    bool done_ = false;
};

// An action that changes its target smoothly from progress 0 to 1 over its duration.
class IntervalAction : public FiniteTimeAction {
  public:
    double advance(double dt) override;
    void startWithTarget(Node* target) override;
    // Applies progress `t` in [0, 1]; 1 is passed exactly on the last step.
    virtual void update(float t) = 0;
    // Seconds since the start.
    double elapsed() const { return elapsed_; }

  protected:
    explicit IntervalAction(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0.0;
};

// An action that happens at once, in the step that reaches it.
class InstantAction : public FiniteTimeAction {
  public:
    double advance(double dt) override;

  protected:
    InstantAction() : FiniteTimeAction(0.f) {}
    // Does the work; the target is set.
    virtual void execute() = 0;
};

}  // namespace glint
