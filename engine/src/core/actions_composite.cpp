/*
 * Combines finite actions into one: in turn, all at once, a set number of times or without end.
 * The parent starts each child on its own target, hands it the time step and stops it once done;
 * what advance() returns is the time a child did not need, which can carry on to whatever comes
 * next. A child's call-back may stop the parent, so after advancing a child the code checks
 * target_ before going on. Copies clone their children, because a running action holds its own
 * target and progress.
 */
#include "glint/actions_composite.h"

#include <algorithm>

#include "glint/log.h"

namespace glint {
namespace {

// Null entries are logged and skipped; the rest keep their order and are held by reference in the
// result.
std::vector<RefPtr<FiniteTimeAction>> collect(const FiniteTimeAction* const* begin,
                                              const FiniteTimeAction* const* end, const char* who) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    out.reserve(size_t(end - begin));
    for (auto it = begin; it != end; ++it) {
        if (!*it) {
            logError("%s: null action at position %d left out", who, int(it - begin));
            continue;
        }
        out.emplace_back(const_cast<FiniteTimeAction*>(*it));
    }
    return out;
}

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    // Summed in double so that many short durations do not pile up float rounding.
    double sum = 0.0;
    for (const auto& a : actions) sum += a->duration();
    return float(sum);
}

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float longest = 0.f;
    for (const auto& a : actions) longest = std::max(longest, a->duration());
    return longest;
}

std::vector<RefPtr<FiniteTimeAction>> clones(const std::vector<RefPtr<FiniteTimeAction>>& src) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    out.reserve(src.size());
    for (const auto& a : src) out.emplace_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}

}  // namespace

// ------------------------------------------------------------------------------ sequence

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(totalDuration(actions)), actions_(std::move(actions)) {}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return autoreleased(new Sequence(collect(actions.begin(), actions.end(), "Sequence")));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    const FiniteTimeAction* const* b = actions.data();
    return autoreleased(new Sequence(collect(b, b + actions.size(), "Sequence")));
}

Sequence* Sequence::clone() const { return autoreleased(new Sequence(clones(actions_))); }

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // No child starts here; advance() starts each one when its turn comes.
    current_ = 0;
    childStarted_ = false;
}

void Sequence::stop() {
    if (childStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    childStarted_ = false;
    FiniteTimeAction::stop();
}

// With children of 0.3 and 0.5 seconds, a first step of 0.4 finishes the first, which returns 0.1,
// and the second gets that 0.1 in the same call. An instant child returns its whole step, so
// several can run in one frame. An empty sequence finishes at once and returns dt.
double Sequence::advance(double dt) {
    if (done_ || !target_) return dt;
    double left = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_].get();
        if (!childStarted_) {
            child->startWithTarget(target_);
            childStarted_ = true;
        }
        double rest = child->advance(left);
        if (!target_) return 0.0;  // stopped from inside the child
        if (!child->isDone()) return 0.0;
        child->stop();
        childStarted_ = false;
        ++current_;
        left = rest;
    }
    done_ = true;
    return left;
}

// ------------------------------------------------------------------------------ spawn

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(longestDuration(actions)), actions_(std::move(actions)) {
    finished_.assign(actions_.size(), false);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return autoreleased(new Spawn(collect(actions.begin(), actions.end(), "Spawn")));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    const FiniteTimeAction* const* b = actions.data();
    return autoreleased(new Spawn(collect(b, b + actions.size(), "Spawn")));
}

Spawn* Spawn::clone() const { return autoreleased(new Spawn(clones(actions_))); }

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
        // Starting one child can already stop the spawn, and the rest must then not start.
        if (!target_) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    FiniteTimeAction::stop();
}

double Spawn::advance(double dt) {
    if (done_ || !target_) return dt;
    bool all = true;
    double left = dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double rest = actions_[i]->advance(dt);
        if (!target_) return 0.0;
        if (actions_[i]->isDone()) {
            actions_[i]->stop();
            finished_[i] = true;
            left = std::min(left, rest);  // the child that needed the most time decides
        } else {
            all = false;
        }
    }
    if (!all) return 0.0;
    done_ = true;
    return left;
}

// ------------------------------------------------------------------------------ repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(float(double(action->duration()) * times)), inner_(action), times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat::create: null action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const {
    return autoreleased(new Repeat(static_cast<FiniteTimeAction*>(inner_->clone()), times_));
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    // With zero repeats the inner action is not started, which is why stop() asks whether it is
    // running.
    if (times_ == 0) {
        done_ = true;
        return;
    }
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->isRunning()) inner_->stop();
    FiniteTimeAction::stop();
}

// With an inner action of 0.25 seconds repeated three times, a first step of 1.0 runs all three
// rounds, passing on 0.75 and 0.5, and returns 0.25.
double Repeat::advance(double dt) {
    if (done_ || !target_) return dt;
    double left = dt;
    for (;;) {
        double rest = inner_->advance(left);
        if (!target_) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->stop();
        if (++count_ >= times_) {
            done_ = true;
            return rest;
        }
        inner_->startWithTarget(target_);
        if (!target_) return 0.0;
        left = rest;
    }
}

// ------------------------------------------------------------------------------ forever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        logError("RepeatForever::create: null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return autoreleased(new RepeatForever(static_cast<FiniteTimeAction*>(inner_->clone())));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->isRunning()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    double left = dt;
    // A body shorter than a frame still runs at most a bounded number of rounds per frame.
    for (int rounds = 0; rounds < 64; ++rounds) {
        // With a body of 0.01 seconds and a step of 1.0, the 64 rounds play about 0.64 and the
        // rest of the step is dropped.
        double rest = inner_->advance(left);
        if (!target_) return;
        if (!inner_->isDone()) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (!target_) return;
        // Such a body returns its whole step unused, so without this it would run 64 times in a
        // frame. It is already restarted for the next one.
        if (inner_->duration() <= 0.f) return;  // zero-length body: once per frame
        left = rest;
    }
}

}  // namespace glint
