// Glint touch dispatch: delivers fingers to targeted delegates (one touch at a time, with
// claiming and swallowing) and to standard delegates (all touches together).
//
// Depends on: ref.h, touch.h.
//
// Design decisions:
// - Targeted delegates come first, ordered by priority (lower value first; equal priorities in
//   the order they registered). On touch-began each one is asked in turn; one that returns true
//   claims the touch and alone receives its moves, end or cancel; a swallowing claimer hides the
//   touch from everyone after it. Standard delegates then get whatever was not swallowed.
// - Delegates may be added, removed or re-prioritised from inside a callback: a removed delegate
//   receives nothing more at once; an added one joins from the next touch event.
// - Delegates that are engine objects (Ref) are retained while registered, so a delegate can be
//   owned by the dispatcher alone; removeAllDelegates() (the director does it when it ends)
//   releases them.
// - claimTouch() adds a touch to a delegate's claimed set from outside touch-began, and
//   cancelTouchForAll() sends a cancel for one touch to everybody who holds it: together they
//   let a scroll view take a gesture over from the buttons under it.
// - While dispatch is disabled (a scene transition plays) new touches are not delivered, but
//   touches already claimed still get their moves, ends and cancels, so nobody is left waiting.
// - One input observer may watch the fingers as they come in from the backend (a replay
//   recorder): it sees every call of the input entries, before anything is dispatched, whether a
//   delegate takes it or not, so feeding the same calls again reproduces the same dispatch.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "glint/ref.h"
#include "glint/touch.h"

namespace glint {

// The touches of one event for standard delegates.
using TouchList = std::span<Touch* const>;

// Receives touches one at a time.
class TargetedTouchDelegate {
  public:
    virtual ~TargetedTouchDelegate() = default;
    // A finger went down; return true to claim it.
    virtual bool touchBegan(Touch* touch, Event* event) = 0;
    // A claimed finger moved.
    virtual void touchMoved(Touch*, Event*) {}
    // A claimed finger lifted.
    virtual void touchEnded(Touch*, Event*) {}
    // A claimed finger was taken away (system gesture, cancel-for-everybody).
    virtual void touchCancelled(Touch*, Event*) {}
};

// Receives all touches of an event together.
class StandardTouchDelegate {
  public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(TouchList, Event*) {}
    virtual void touchesMoved(TouchList, Event*) {}
    virtual void touchesEnded(TouchList, Event*) {}
    // Fingers were taken away.
    virtual void touchesCancelled(TouchList, Event*) {}
};

// Routes fingers from the backend to delegates.
class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // ------------------------------------------------------------------ delegates

    // Registers a one-touch-at-a-time delegate; a second registration is refused.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
    // Registers an all-touches delegate.
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // Unregisters a targeted delegate (its claimed touches are forgotten, no cancel is sent).
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    // Unregisters and releases everybody.
    void removeAllDelegates();
    void setPriority(TargetedTouchDelegate* delegate, int priority);
    void setPriority(StandardTouchDelegate* delegate, int priority);
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const StandardTouchDelegate* delegate) const;

    // ------------------------------------------------------------------ claiming

    // Adds `touch` to the delegate's claimed set (it then receives the touch's later steps).
    void claimTouch(TargetedTouchDelegate* delegate, Touch* touch);
    // Whether the delegate holds `touch`.
    bool hasClaimed(const TargetedTouchDelegate* delegate, const Touch* touch) const;
    // Sends a cancel for `touch` to every targeted delegate that holds it and to the standard
    // delegates, and forgets all claims on it.
    void cancelTouchForAll(Touch* touch, Event* event = nullptr);

    // ------------------------------------------------------------------ input from backends

    // A finger went down at a design point.
    void touchDown(int id, Point location);
    void touchMove(int id, Point location);
    void touchUp(int id, Point location);
    // The system took a finger away.
    void touchCancel(int id, Point location);
    // Cancels every finger that is down (focus lost, going to the background).
    void cancelAllTouches();
    // Number of fingers down.
    size_t activeTouchCount() const { return active_.size(); }

    // Called with every finger event given to the input entries above (cancelAllTouches reports
    // a cancel per finger); null stops it. A plain function and a context, so observing
    // allocates nothing.
    using InputObserver = void (*)(void* context, TouchPhase phase, int id, Point location);
    void setInputObserver(InputObserver observer, void* context) {
        observer_ = observer;
        observerContext_ = context;
    }

    // Lets new touches through (true) or holds them back (false, during transitions).
    void setDispatchEnabled(bool enabled) { enabled_ = enabled; }
    bool isDispatchEnabled() const { return enabled_; }

  private:
    struct Targeted {
        TargetedTouchDelegate* delegate;
        Ref* owner;  // retained when the delegate is a Ref
        int priority;
        uint64_t order;
        bool swallows;
        bool dead;
        std::vector<Touch*> claimed;  // retained
    };
    struct Standard {
        StandardTouchDelegate* delegate;
        Ref* owner;
        int priority;
        uint64_t order;
        bool dead;
    };
    struct Active {
        RefPtr<Touch> touch;
        bool delivered;  // touch-began reached the delegates
    };

    void dispatch(Touch* touch, TouchPhase phase);
    void endDispatch();
    void sortIfNeeded();
    Targeted* findTargeted(const TargetedTouchDelegate* d);
    Standard* findStandard(const StandardTouchDelegate* d);
    static void dropClaim(Targeted& t, Touch* touch);
    Active* findActive(int id);
    void finishTouch(int id, Point location, TouchPhase phase);
    void observe(TouchPhase phase, int id, Point location) {
        if (observer_) observer_(observerContext_, phase, id, location);
    }

    std::vector<Targeted> targeted_;
    std::vector<Standard> standard_;
    std::vector<Active> active_;
    std::vector<RefPtr<Touch>> spareTouches_;  // finished gestures, to be used again
    uint64_t nextOrder_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
    InputObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
};

}  // namespace glint
