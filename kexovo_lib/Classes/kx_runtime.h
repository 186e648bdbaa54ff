// kexovo runtime plumbing: exit hooks, the frame-time clamp, and the action helpers the widgets
// use.
//
// Exit hooks run once, in registration order, when the program ends: their registry is a touch
// delegate owned by the engine's touch dispatcher alone, and the dispatcher releases its
// delegates when the director ends (end(), or the shutdown() hosts call before they exit). The
// frame-time clamp turns a stalled frame (more than 0.2 s, such as the return from the background)
// into one normal frame of 1/60 s, so actions and updates never jump.
#pragma once

#include <climits>
#include <vector>

#include "glint/actions.h"
#include "glint/director.h"
#include "glint/node.h"
#include "glint/ref.h"
#include "glint/scheduler.h"
#include "glint/touch_dispatcher.h"

// ---------------------------------------------------------------------------------------------
// Exit hooks

typedef void (*KXHookFunction)(void* arg);

// The registry of exit hooks; never reacts to touches.
class KXHookClass : public glint::Ref, public glint::TargetedTouchDelegate {
  public:
    // The registry, created and handed to the touch dispatcher (lowest priority, no swallowing)
    // on first use.
    static KXHookClass* shareKXHookClass();
    // Appends fn(arg) to the hooks.
    void addHook(KXHookFunction fn, void* arg);

    bool touchBegan(glint::Touch*, glint::Event*) override { return false; }
    // Runs every hook in registration order.
    ~KXHookClass() override;

  private:
    KXHookClass();
    std::vector<KXHookFunction> functions_;
    std::vector<void*> arguments_;
};

// fn(arg) runs once when the program ends.
void kx_atexit(KXHookFunction fn, void* arg);

// ---------------------------------------------------------------------------------------------
// Frame-time clamp

// A scheduler that passes 1/60 s instead of any frame interval above 0.2 s.
class KXScheduler : public glint::Scheduler {
  public:
    static constexpr float kMaxInterval = 0.2f;
    static constexpr float kStallInterval = 0.016666668f;

    static KXScheduler* create();
    void tick(float dt) override;
};

// Replaces the director's scheduler by a KXScheduler carrying the action manager (kx_init's
// step); does nothing when one is installed already.
void __kx_install_frame_clamp();

// ---------------------------------------------------------------------------------------------
// Action helpers

// Runs the action on the node (file and line name the caller for diagnostics); returns it.
glint::Action* __kxRunAction(glint::Node* node, glint::Action* action, const char* file, int line);

// After delay seconds, calls (target->*selector)(object) through an action on node; the
// sequence keeps target and object alive until it has run. Returns the running sequence.
template <class T, class O>
glint::Sequence* kx_scheduleOnce(glint::Node* node, float delay, T* target, void (T::*selector)(O*),
                                 glint::Ref* object) {
    if (!node || !target || !selector) return nullptr;
    glint::Sequence* sequence = glint::Sequence::create(
        {glint::DelayTime::create(delay), glint::CallWithObject::create(target, selector, object)});
    __kxRunAction(node, sequence, __FILE__, __LINE__);
    return sequence;
}

// The button pulse: after delay, a squash to (1.05, 0.98) of the current scale over t1 / 2,
// then 100,000 rounds of (0.95, 1.02) over t2 and back over t1. flag is not used.
void kx_repeat_scale_button(glint::Node* node, float delay, float t1, float t2, bool flag);

// Draws the running scene twice now, without advancing anything.
void kx_draw_screen_no_update();

// The framework's background hook; nothing to do.
void __doMyBGEvent();
