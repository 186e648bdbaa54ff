/*
 * Plays the change from one scene to another as a scene of its own, which holds both and draws
 * them itself. Entering it blocks touches, notes where both scenes rest and starts the incoming
 * one; each update then calls layout with progress from 0 to 1. At the end, finish restores the
 * positions, exits the outgoing scene and hands over to the director. If the transition is left
 * early, onExit does the tidying instead. Subclasses supply the movement through layout.
 */
#include "glint/transition.h"

#include "glint/director.h"
#include "glint/log.h"

#include <algorithm>

namespace glint {
namespace {

// Transitions can overlap (one started while another plays); touches come back when the last
// one is done.
int& transitionsHoldingTouches() {
    static int count = 0;
    return count;
}

// The flag belongs to one transition and makes repeated calls harmless, so each transition counts
// once. The same holds for releaseTouches, which finish, onExit and the destructor may all reach.
void holdTouches(bool& holding) {
    if (holding) return;
    holding = true;
    ++transitionsHoldingTouches();
    Director::instance().touchDispatcher().setDispatchEnabled(false);
}

void releaseTouches(bool& holding) {
    if (!holding) return;
    holding = false;
    // With two transitions playing, the first release takes the count from 2 to 1 and touches stay
    // off; the second brings it to 0 and turns them on.
    if (--transitionsHoldingTouches() <= 0) {
        transitionsHoldingTouches() = 0;
        Director::instance().touchDispatcher().setDispatchEnabled(true);
    }
}

}  // namespace

TransitionScene::TransitionScene(float duration, Scene* incoming)
    : in_(incoming), duration_(duration < 0.f ? 0.f : duration) {}

TransitionScene::~TransitionScene() { releaseTouches(holdingTouches_); }

// The outgoing scene is whichever one is running now, so init must come before the director
// switches. With no running scene, or when it is the incoming one, out_ stays null and the code
// below works with one scene.
bool TransitionScene::init() {
    if (!in_) {
        logError("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Scene* running = Director::instance().runningScene();
    if (running == in_.get()) {
        logWarning("TransitionScene: the incoming scene is already running; it only slides");
        running = nullptr;
    }
    out_ = running;
    return true;
}

// A zero duration has no fraction to compute: it reports 0 until finish has run, then 1.
float TransitionScene::progress() const {
    if (finished_ || duration_ <= 0.f) return finished_ ? 1.f : 0.f;
    return float(std::clamp(elapsed_ / double(duration_), 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    holdTouches(holdingTouches_);
    // Resting positions are read before layout(0) moves the scenes, as finish and onExit put them
    // back from these values.
    inStart_ = in_->position();
    if (out_) {
        outStart_ = out_->position();
        if (out_->isRunning()) out_->onExitTransitionStarted();
    }
    if (!in_->isRunning()) in_->onEnter();
    layout(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // With a zero duration the first update ends the transition. The final layout(1) runs before
    // finish, which then resets the positions.
    if (duration_ <= 0.f || timeReached(elapsed_, duration_)) {
        layout(1.f);
        finish();
        return;
    }
    layout(progress());
}

void TransitionScene::layout(float) {}

void TransitionScene::restorePositions() {
    in_->setPosition(inStart_);
    if (out_) out_->setPosition(outStart_);
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set first, so that a nested call returns at once and a following onExit doesn't restore the
    // positions a second time.
    finished_ = true;
    unscheduleUpdate();
    restorePositions();
    Director& director = Director::instance();
    // Holds a reference to this transition until the function returns, since the director may let
    // go of it during the hand-over.
    RefPtr<TransitionScene> keep(this);
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        // A scene still in the stack will be shown again, so it is exited but neither cleaned up
        // nor released.
        if (!director.isSceneInStack(out_.get())) {
            out_->cleanup();
            out_ = nullptr;  // it left for good; let it go now
        }
    }
    in_->onEnterTransitionFinished();
    releaseTouches(holdingTouches_);
    director.transitionFinished(this, in_.get());
}

void TransitionScene::onExit() {
    // Leaving before the hand-over (or without the director taking it): exit what still runs,
    // except the scene the director is switching to.
    Scene* next = Director::instance().sceneBeingEntered();
    if (!finished_) restorePositions();
    if (in_->isRunning() && in_.get() != next) in_->onExit();
    if (out_ && out_->isRunning() && out_.get() != next) out_->onExit();
    releaseTouches(holdingTouches_);
    Scene::onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    Director& director = Director::instance();
    // A scene is cleaned up only if nothing uses it any more: it isn't running, isn't in the stack
    // and isn't the one being entered. The incoming scene normally outlives the transition this
    // way.
    auto leaves = [&](Scene* s) {
        return s && !s->isRunning() && !director.isSceneInStack(s) &&
               s != director.sceneBeingEntered();
    };
    if (leaves(in_.get())) in_->cleanup();
    if (leaves(out_.get())) out_->cleanup();
}

void TransitionScene::visit(RenderContext& ctx, const DrawState& parent) {
    if (!isVisible()) return;
    drawScenes(ctx, drawStateFrom(parent));
}

void TransitionScene::drawScenes(RenderContext& ctx, const DrawState& state) {
    if (finished_ || !out_) {
        in_->visit(ctx, state);
        return;
    }
    // The lower scene is visited first, so the other is painted over it.
    Scene* below = isIncomingOnTop() ? out_.get() : in_.get();
    Scene* above = isIncomingOnTop() ? in_.get() : out_.get();
    below->visit(ctx, state);
    above->visit(ctx, state);
}

// ---------------------------------------------------------------------------------------------

SlideInTransition::SlideInTransition(float duration, Scene* incoming, Edge from)
    : TransitionScene(duration, incoming), edge_(from) {}

SlideInTransition* SlideInTransition::create(float duration, Scene* incoming, Edge from) {
    auto* t = new SlideInTransition(duration, incoming, from);
    if (!t->init()) {
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

// Example: from the right with a width of 800, start is (800, 0). At t = 0.25 the shift is 600, so
// the incoming scene stands 600 right of its rest and the outgoing one 200 left of its own. At t =
// 1 these are 0 and 800.
void SlideInTransition::layout(float t) {
    // The scene starts just past the window's edge: the canvas's width, or the visible area's
    // where the window shows more than the canvas.
    const Director& d = Director::instance();
    Size win(std::max(d.winSize().width, d.visibleSize().width),
             std::max(d.winSize().height, d.visibleSize().height));
    Vec2 start;  // where the incoming scene starts, relative to its resting place
    switch (edge_) {
        case Edge::Left: start = Vec2(-win.width, 0.f); break;
        case Edge::Right: start = Vec2(win.width, 0.f); break;
        case Edge::Top: start = Vec2(0.f, win.height); break;
        case Edge::Bottom: start = Vec2(0.f, -win.height); break;
    }
    Scene* in = incomingScene();
    Scene* out = outgoingScene();
    // Both scenes travel together, so whatever sits between them travels too.
    Vec2 shift = t >= 1.f ? Vec2() : start * (1.f - t);
    in->setPosition(incomingRestPosition() + shift);
    if (out) out->setPosition(outgoingRestPosition() + shift - start);
}

}  // namespace glint
