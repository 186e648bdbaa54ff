/*
 * Runs the frame loop and owns the scene stack, the scheduler and the action manager. Scene calls
 * such as push, pop and replace change only the stack; applyPendingScene later compares its top
 * with running_ and makes the switch, between the scheduler's tick and the drawing. Scenes taken
 * off the stack wait in dropped_ until that point. A request to end is likewise carried out by
 * purge outside the frame body, and reset then makes the director usable again.
 */
#include "glint/director.h"

#include <algorithm>

#include "glint/autorelease_pool.h"
#include "glint/log.h"
#include "glint/transition.h"

namespace glint {

Director& Director::instance() {
    // Never destroyed: nodes owned by static objects may die after main() returns and still
    // reach the director's scheduler and action manager.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    resetView();
    stack_.reserve(16);
    pumps_.reserve(8);
    installDefaults();
}

void Director::resetView() {
    // Until the application sets its own, scenes fill the game's portrait canvas.
    view_ = View();
    view_.setDesignResolution(Size(768.f, 1280.f), ResolutionPolicy::ShowAll);
}

void Director::installDefaults() {
    scheduler_ = RefPtr<Scheduler>::adopt(new Scheduler());
    actionManager_ = RefPtr<ActionManager>::adopt(new ActionManager());
    // The scheduler drives the action manager through this entry, so actions stand still when
    // mainLoop skips the tick while paused. The callback captures a bare pointer and relies on
    // actionManager_ to keep the object alive.
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate(am, kActionManagerPriority, false,
                               [am](float dt) { am->update(dt); });
}

// ---------------------------------------------------------------------------------------------
// scenes

Scene* Director::sceneAt(size_t index) const {
    return index < stack_.size() ? stack_[index].get() : nullptr;
}

bool Director::isSceneInStack(const Scene* scene) const {
    return scene && std::any_of(stack_.begin(), stack_.end(),
                                [scene](const RefPtr<Scene>& s) { return s.get() == scene; });
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene");
        return;
    }
    if (!stack_.empty()) {
        logError("Director::runWithScene: a scene already runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    // Nothing is entered yet; the scene starts when the next frame reaches applyPendingScene.
    stack_.emplace_back(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logError("Director::pushScene: null scene");
        return;
    }
    if (isSceneInStack(scene)) {
        logError("Director::pushScene: scene %p is already in the stack",
                 static_cast<void*>(scene));
        return;
    }
    stack_.emplace_back(scene);
}

void Director::dropFromStack(RefPtr<Scene> scene) {
    // Cleaned up at the switch, once it is clear that the scene will not come back: it may be
    // the incoming scene of a transition that replaces it in the same breath.
    if (scene) dropped_.push_back(std::move(scene));
}

void Director::cleanUpDropped(Scene* next) {
    if (dropped_.empty()) return;
    auto* transition = next && next->isTransition() ? static_cast<TransitionScene*>(next) : nullptr;
    // The list is moved out first, so scenes dropped by a cleanup collect in an empty dropped_ for
    // the next switch and do not disturb this loop.
    std::vector<RefPtr<Scene>> dropped = std::move(dropped_);
    dropped_.clear();
    for (RefPtr<Scene>& scene : dropped) {
        Scene* s = scene.get();
        // A scene that still runs is left to applyPendingScene, which exits it before cleaning it
        // up. One that was put back on the stack is in use again.
        if (s->isRunning() || s == running_.get() || isSceneInStack(s)) continue;
        // The transition still needs both of its scenes, even though they are off the stack.
        if (transition && (transition->incomingScene() == s || transition->outgoingScene() == s)) {
            continue;
        }
        s->cleanup();
    }
}

void Director::popScene() {
    if (stack_.empty()) {
        logError("Director::popScene: no scene to pop");
        return;
    }
    // Popping the last scene asks for the end of the run and leaves the stack as it is.
    if (stack_.size() == 1) {
        end();
        return;
    }
    RefPtr<Scene> top = std::move(stack_.back());
    stack_.pop_back();
    dropFromStack(std::move(top));
}

void Director::popToRootScene() {
    while (stack_.size() > 1) popScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (stack_.empty()) {
        stack_.emplace_back(scene);
        return;
    }
    if (stack_.back().get() == scene) return;
    if (isSceneInStack(scene)) {
        logError("Director::replaceScene: scene %p is already in the stack",
                 static_cast<void*>(scene));
        return;
    }
    // Moved out before the slot is overwritten, because the stack may hold the last reference to
    // the old scene.
    RefPtr<Scene> old = std::move(stack_.back());
    stack_.back() = scene;
    dropFromStack(std::move(old));
}

// Puts the incoming scene in the transition's own slot, wherever that lies, since another scene
// may have been pushed on top meanwhile. Returns false if the transition has left the stack or the
// incoming scene already has a place in it.
bool Director::transitionFinished(Scene* transition, Scene* incoming) {
    for (RefPtr<Scene>& s : stack_) {
        if (s.get() == transition) {
            if (isSceneInStack(incoming)) {
                logError("Director: the scene a transition brought in is already in the stack");
                return false;
            }
            s = incoming;
            return true;
        }
    }
    return false;
}

// Only the final top of the stack counts: if a callback pushes A and then B in one tick, B enters
// and A waits beneath without having been entered.
void Director::applyPendingScene() {
    Scene* next = stack_.empty() ? nullptr : stack_.back().get();
    cleanUpDropped(next);
    if (next == running_.get()) return;
    // Both scenes are held by reference because the enter and exit hooks may change the stack.
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming(next);
    entering_ = next;
    if (old) {
        // A transition that names the running scene as its outgoing one takes it over still
        // running, so it is neither exited nor cleaned up here.
        bool handedToTransition = next && next->isTransition() &&
                                  static_cast<TransitionScene*>(next)->outgoingScene() == old.get();
        if (!handedToTransition) {
            if (old->isRunning()) {
                old->onExitTransitionStarted();
                old->onExit();
            }
            // A scene covered by a push is still in the stack and can come back, so it is exited
            // but not cleaned up.
            if (!isSceneInStack(old.get())) old->cleanup();
        }
    }
    running_ = incoming;
    old = nullptr;  // the scene that left goes before the new one enters
    // An incoming scene may already be running when it takes over from a finished transition; it
    // must not be entered twice.
    if (next && !next->isRunning()) {
        next->onEnter();
        if (!next->isTransition()) next->onEnterTransitionFinished();
    }
    entering_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// frame loop

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0.0)) {
        logError("Director::setAnimationInterval: %f is not a positive interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// The end request is tested twice: at the top for one made between frames, at the bottom for one
// made during this frame, which is still drawn in full. Pausing skips the tick alone; pumps, scene
// switches and drawing go on.
void Director::mainLoop(float dt) {
    if (inLoop_) {
        logError("Director::mainLoop called from inside a frame; ignored");
        return;
    }
    if (ended_) return;
    if (endRequested_) {
        purge();
        return;
    }
    if (!(dt >= 0.f)) dt = 0.f;  // a clock that went backwards (or NaN) must not rewind time
    inLoop_ = true;
    dt_ = dt;
    ++frames_;
    totalTime_ += dt;

    runPumps(PumpPhase::BeforeUpdate);
    if (!paused_) {
        RefPtr<Scheduler> scheduler = scheduler_;  // a callback may install another one
        scheduler->tick(dt);
    }
    applyPendingScene();
    drawScene();
    runPumps(PumpPhase::AfterDraw);
    // Drained last, so objects autoreleased into the base pool during the frame live until it has
    // been drawn.
    AutoreleasePool::base().drain();
    inLoop_ = false;

    if (endRequested_) purge();
}

void Director::drawScene() {
    if (!renderContext_ || !running_) return;
    renderContext_->beginFrame();
    DrawState root;
    running_->visit(*renderContext_, root);
    renderContext_->endFrame();
}

// Scenes are moved into locals first, so hooks that look at the director find no running scene and
// an empty stack. They are exited, cleaned up and released before the delegates, actions and
// timers are removed, and the pool is drained after that.
void Director::purge() {
    endRequested_ = false;
    RefPtr<Scene> running = std::move(running_);
    running_ = nullptr;
    entering_ = nullptr;
    std::vector<RefPtr<Scene>> stack = std::move(stack_);
    stack_.clear();
    for (RefPtr<Scene>& s : dropped_) stack.push_back(std::move(s));
    dropped_.clear();
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionStarted();
            running->onExit();
        }
        running->cleanup();
    }
    for (RefPtr<Scene>& s : stack) {
        // Already exited and cleaned up above.
        if (s == running) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    stack.clear();
    running = nullptr;
    // Delegates owned only by the dispatchers die here (and with them whatever hooks they run).
    touch_.removeAllDelegates();
    touch_.cancelAllTouches();
    keypad_.removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::base().drain();
    ended_ = true;
}

void Director::shutdown() {
    if (inLoop_) {
        end();  // from inside a frame: at its end
        return;
    }
    if (!ended_) purge();
}

// Purges even if the director has ended, then restores the starting values. Frame pumps are not
// touched and stay registered.
void Director::reset() {
    if (inLoop_) {
        logError("Director::reset called from inside a frame; ignored");
        return;
    }
    purge();
    installDefaults();
    AutoreleasePool::base().drain();
    touch_.setDispatchEnabled(true);
    resetView();
    renderContext_ = nullptr;
    animationInterval_ = 1.0 / 60.0;
    totalTime_ = 0.0;
    frames_ = 0;
    dt_ = 0.f;
    paused_ = false;
    animating_ = true;
    displayStats_ = false;
    endRequested_ = false;
    ended_ = false;
    exitStatus_ = 0;
}

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler) {
        logError("Director::setScheduler: null scheduler");
        return;
    }
    // A tick under way finishes on the old scheduler, which mainLoop holds by reference; the new
    // one is used from the next frame.
    scheduler_ = scheduler;
}

// ---------------------------------------------------------------------------------------------
// pumps

PumpId Director::addFramePump(PumpPhase phase, std::function<void()> pump) {
    if (!pump) {
        logError("Director::addFramePump: empty pump");
        return 0;
    }
    PumpId id = nextPump_++;
    // Each pump has its own allocation, so the pointer runPumps holds stays valid when a pump adds
    // another and the vector grows.
    pumps_.push_back(std::make_unique<Pump>(Pump{id, phase, std::move(pump), false}));
    return id;
}

// During a run the pump is only marked: erasing it would shift the indexes of the loop and could
// destroy the function being called. A pump removed by an earlier one in the same pass is skipped
// at once.
void Director::removeFramePump(PumpId id) {
    for (auto& p : pumps_) {
        if (p->id == id) p->dead = true;
    }
    if (pumpDepth_ == 0) std::erase_if(pumps_, [](const auto& p) { return p->dead; });
}

void Director::runPumps(PumpPhase phase) {
    ++pumpDepth_;
    size_t n = pumps_.size();  // pumps added meanwhile start next frame
    for (size_t i = 0; i < n; ++i) {
        Pump* p = pumps_[i].get();
        if (!p->dead && p->phase == phase) p->fn();
    }
    if (--pumpDepth_ == 0) std::erase_if(pumps_, [](const auto& p) { return p->dead; });
}

}  // namespace glint
