/*
 * Gathers exit hooks in one registry and runs them from its destructor, when the touch dispatcher
 * drops the last reference. It also swaps in a scheduler that tames long frames while the same
 * action manager keeps running, and offers small helpers for actions and drawing. The registry is
 * built by the first kx_atexit call, so the director is used from then on.
 */
#include "kx_runtime.h"

namespace {

// Does not own the registry; the destructor clears it, so the next kx_atexit builds a new one.
KXHookClass* g_hooks = nullptr;

}  // namespace

KXHookClass::KXHookClass() {
    functions_.reserve(100);
    arguments_.reserve(100);
}

KXHookClass* KXHookClass::shareKXHookClass() {
    if (!g_hooks) {
        g_hooks = new KXHookClass();
        // Must come before the release below, which would otherwise destroy the registry at once.
        glint::Director::instance().touchDispatcher().addTargetedDelegate(g_hooks, INT_MAX, false);
        // The dispatcher now holds the only reference: the hooks run when it lets go.
        g_hooks->release();
    }
    return g_hooks;
}

void KXHookClass::addHook(KXHookFunction fn, void* arg) {
    functions_.push_back(fn);
    arguments_.push_back(arg);
}

KXHookClass::~KXHookClass() {
    if (g_hooks == this) g_hooks = nullptr;
    // A hook may register another; it joins a fresh registry instead of this dying one.
    for (size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i]) functions_[i](arguments_[i]);
}

void kx_atexit(KXHookFunction fn, void* arg) { KXHookClass::shareKXHookClass()->addHook(fn, arg); }

KXScheduler* KXScheduler::create() { return glint::autoreleased(new KXScheduler()); }

void KXScheduler::tick(float dt) {
    // The test is strict: 0.2 s passes unchanged, while 0.5 s becomes 1/60 s.
    glint::Scheduler::tick(dt > kMaxInterval ? kStallInterval : dt);
}

void __kx_install_frame_clamp() {
    glint::Director& director = glint::Director::instance();
    if (dynamic_cast<KXScheduler*>(director.scheduler())) return;
    KXScheduler* scheduler = KXScheduler::create();
    glint::ActionManager* actions = director.actionManager();
    // The action manager leaves the old scheduler before it joins the new one. This code moves no
    // other update, so anything else scheduled earlier is not carried over here.
    director.scheduler()->unscheduleUpdate(actions);
    scheduler->scheduleUpdate(actions, glint::kActionManagerPriority, false,
                              [actions](float dt) { actions->update(dt); });
    director.setScheduler(scheduler);
}

glint::Action* __kxRunAction(glint::Node* node, glint::Action* action, const char*, int) {
    if (!node || !action) return nullptr;
    return node->runAction(action);
}

void kx_repeat_scale_button(glint::Node* node, float delay, float t1, float t2, bool) {
    if (!node) return;
    // The scale at the time of the call is the base of the whole pulse; calling again in mid-pulse
    // would take the momentary scale as the new base.
    const float sx = node->scaleX(), sy = node->scaleY();
    glint::FiniteTimeAction* round =
        glint::Sequence::create({glint::ScaleTo::create(t2, sx * 0.95f, sy * 1.02f),
                                 glint::ScaleTo::create(t1, sx * 1.05f, sy * 0.98f)});
    __kxRunAction(
        node,
        glint::Sequence::create({glint::DelayTime::create(delay),
                                 glint::ScaleTo::create(t1 * 0.5f, sx * 1.05f, sy * 0.98f),
                                 glint::Repeat::create(round, 100000)}),
        __FILE__, __LINE__);
}

void kx_draw_screen_no_update() {
    glint::Director& director = glint::Director::instance();
    // Remembers whether the director was running, so that one already paused stays paused
    // afterwards.
    const bool running = !director.isPaused();
    if (running) director.pause();
    director.drawScene();
    director.drawScene();
    if (running) director.resume();
}

void __doMyBGEvent() {}
