/*
 * Tracks which node an action runs on, and lets timed and instant actions consume a time step,
 * returning the part of it they did not need.
 */
#include "glint/action.h"

#include <algorithm>

#include "glint/scheduler.h"

namespace glint {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

double IntervalAction::advance(double dt) {
    if (done_ || !target_) return dt;
    elapsed_ += dt;
    if (duration_ <= 0.f || timeReached(elapsed_, duration_)) {
        done_ = true;
        update(1.f);
        // Time past the end goes back to the caller: duration 1.0 with elapsed 1.25 returns 0.25.
        return std::max(0.0, elapsed_ - double(duration_));
    }
    update(float(std::clamp(elapsed_ / double(duration_), 0.0, 1.0)));
    return 0.0;
}

double InstantAction::advance(double dt) {
    if (done_ || !target_) return dt;
    done_ = true;  // before execute(): the call-back may restart or stop things
    execute();
    return dt;
}

}  // namespace glint
