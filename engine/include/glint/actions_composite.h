// Glint composite actions: sequence, spawn, repeat and repeat-forever.
//
// Depends on: action.h.
//
// Design decisions:
// - Children are owned (retained) by their composite and must not run elsewhere at the same
//   time; use clone() to reuse an action.
// - Time a child does not need flows into the next child (sequence) or the next round
//   (repeat), in the same step. A zero-length body of RepeatForever runs once per frame.
// - A composite stopped from inside one of its children (a call-back that stops it, a
//   RemoveSelf with cleanup) runs nothing further.
// - Null children are reported and left out.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "glint/action.h"

namespace glint {

// Runs actions one after the other.
class Sequence : public FiniteTimeAction {
  public:
    // A sequence of `actions` (autoreleased).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

  private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool childStarted_ = false;
};

// Runs actions side by side; done when the longest is.
class Spawn : public FiniteTimeAction {
  public:
    // Runs `actions` together (autoreleased).
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

  private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times.
class Repeat : public FiniteTimeAction {
  public:
    // Runs `action` `times` times (autoreleased); null when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    // The repeated action.
    FiniteTimeAction* inner() const { return inner_.get(); }

  private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
  public:
    // Repeats `action` for ever (autoreleased); null when action is null.
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    // The repeated action.
    FiniteTimeAction* inner() const { return inner_.get(); }

  private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace glint
