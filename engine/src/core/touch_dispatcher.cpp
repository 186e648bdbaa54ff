/*
 * Routes each finger's events first to targeted delegates, which claim a touch and then follow it,
 * and after them to standard delegates unless a claimer swallows it. touchDown, touchMove, touchUp
 * and touchCancel look the finger up in active_, which also remembers whether its beginning was
 * delivered. depth_ counts nested delivery loops: while it is above zero, removed entries are only
 * marked dead and new ones are appended, so indices stay valid. When the outermost loop ends,
 * endDispatch erases, sorts and releases.
 */
#include "glint/touch_dispatcher.h"

#include <algorithm>

#include "glint/log.h"

namespace glint {
namespace {

// Keeps a delegate that is an engine object alive across its own callback.
class Hold {
  public:
    explicit Hold(Ref* r) : r_(r) {
        if (r_) r_->retain();
    }
    ~Hold() {
        if (r_) r_->release();
    }
    // A copy would release the object a second time for a single retain.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    Ref* r_;
};

// Lower numbers come first. Equal priorities fall back to registration order, which std::sort
// would not keep by itself.
template <class Entry>
bool entryBefore(const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.order < b.order;
}

// Also the most that finishTouch will keep in the pool; touches beyond it are let go.
constexpr size_t kSpareTouches = 8;

}  // namespace

TouchDispatcher::TouchDispatcher() {
    targeted_.reserve(32);
    standard_.reserve(8);
    active_.reserve(4);
    spareTouches_.reserve(kSpareTouches);
    // Made up front, so that not even the first touches allocate.
    for (size_t i = 0; i < kSpareTouches; ++i)
        spareTouches_.push_back(RefPtr<Touch>::adopt(new Touch(0, Point())));
}

TouchDispatcher::~TouchDispatcher() {
    // With the depth at zero, removeAllDelegates purges at once, so owners and claimed touches are
    // released here.
    depth_ = 0;
    removeAllDelegates();
}

// ---------------------------------------------------------------------------------------------
// delegates

TouchDispatcher::Targeted* TouchDispatcher::findTargeted(const TargetedTouchDelegate* d) {
    // Dead entries are skipped, so a delegate removed and added again inside one callback gets a
    // fresh entry beside the dead one. The returned pointer lasts only until the vector grows, is
    // sorted or loses entries.
    for (Targeted& t : targeted_) {
        if (t.delegate == d && !t.dead) return &t;
    }
    return nullptr;
}

TouchDispatcher::Standard* TouchDispatcher::findStandard(const StandardTouchDelegate* d) {
    for (Standard& s : standard_) {
        if (s.delegate == d && !s.dead) return &s;
    }
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallows) {
    if (!delegate) {
        logError("TouchDispatcher::addTargetedDelegate: null delegate");
        return;
    }
    if (findTargeted(delegate)) {
        logWarning("TouchDispatcher: targeted delegate %p is already registered",
                   static_cast<void*>(delegate));
        return;
    }
    // A delegate need not be an engine object. If it is not, owner stays null, nothing here keeps
    // it alive, and it has to be removed before it is destroyed.
    Ref* owner = dynamic_cast<Ref*>(delegate);
    if (owner) owner->retain();
    targeted_.push_back({delegate, owner, priority, nextOrder_++, swallows, false, {}});
    // Claims come with every touch: room for a few fingers now, not at the first touch.
    targeted_.back().claimed.reserve(4);
    dirty_ = true;
    // Sorting inside a delivery loop would shift entries under its index, so some delegates would
    // be skipped or called twice. The outermost loop sorts when it ends.
    if (depth_ == 0) sortIfNeeded();
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate) {
        logError("TouchDispatcher::addStandardDelegate: null delegate");
        return;
    }
    if (findStandard(delegate)) {
        logWarning("TouchDispatcher: standard delegate %p is already registered",
                   static_cast<void*>(delegate));
        return;
    }
    Ref* owner = dynamic_cast<Ref*>(delegate);
    if (owner) owner->retain();
    // nextOrder_ is shared with the targeted list, which does no harm because only the order
    // within one list is compared.
    standard_.push_back({delegate, owner, priority, nextOrder_++, false});
    dirty_ = true;
    if (depth_ == 0) sortIfNeeded();
}

// Outside a dispatch the entry goes at once, and its owner may be destroyed before this returns.
// Inside one, the entry is passed over from now on and erased later. Claims are dropped without a
// cancel event.
void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    if (Targeted* t = findTargeted(delegate)) {
        t->dead = true;
        dirty_ = true;
        if (depth_ == 0) endDispatch();
    }
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    if (Standard* s = findStandard(delegate)) {
        s->dead = true;
        dirty_ = true;
        if (depth_ == 0) endDispatch();
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (Targeted& t : targeted_) t.dead = true;
    for (Standard& s : standard_) s.dead = true;
    dirty_ = true;
    if (depth_ == 0) endDispatch();
}

// During a dispatch the current round finishes in the old order, and the new priority counts once
// the outermost loop has ended.
void TouchDispatcher::setPriority(TargetedTouchDelegate* delegate, int priority) {
    if (Targeted* t = findTargeted(delegate)) {
        t->priority = priority;
        dirty_ = true;
        if (depth_ == 0) sortIfNeeded();
    }
}

void TouchDispatcher::setPriority(StandardTouchDelegate* delegate, int priority) {
    if (Standard* s = findStandard(delegate)) {
        s->priority = priority;
        dirty_ = true;
        if (depth_ == 0) sortIfNeeded();
    }
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    // The lookup changes nothing; the cast only lets const callers share it.
    return const_cast<TouchDispatcher*>(this)->findTargeted(delegate) != nullptr;
}

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* delegate) const {
    return const_cast<TouchDispatcher*>(this)->findStandard(delegate) != nullptr;
}

void TouchDispatcher::sortIfNeeded() {
    if (!dirty_) return;
    dirty_ = false;
    std::sort(targeted_.begin(), targeted_.end(), entryBefore<Targeted>);
    std::sort(standard_.begin(), standard_.end(), entryBefore<Standard>);
}

void TouchDispatcher::endDispatch() {
    // Only here, outside any callback, do entries move or owners get released.
    std::vector<Ref*> release;
    for (Targeted& t : targeted_) {
        if (!t.dead) continue;
        // Each claim holds one reference to its touch, taken when the claim was made.
        for (Touch* touch : t.claimed) touch->release();
        t.claimed.clear();
        if (t.owner) release.push_back(t.owner);
    }
    std::erase_if(targeted_, [](const Targeted& t) { return t.dead; });
    for (Standard& s : standard_) {
        if (s.dead && s.owner) release.push_back(s.owner);
    }
    std::erase_if(standard_, [](const Standard& s) { return s.dead; });
    dirty_ = true;
    sortIfNeeded();
    // Releasing may destroy delegates whose destructors register or remove others.
    for (Ref* owner : release) owner->release();
}

// ---------------------------------------------------------------------------------------------
// claiming

void TouchDispatcher::dropClaim(Targeted& t, Touch* touch) {
    auto it = std::find(t.claimed.begin(), t.claimed.end(), touch);
    if (it != t.claimed.end()) {
        t.claimed.erase(it);
        touch->release();
    }
}

// Lets a delegate follow a touch it did not accept in touchBegan, including one that began while
// dispatch was disabled. Later moves and the end reach it like any other claimer's. Claiming twice
// has no effect, so there is one reference per claim.
void TouchDispatcher::claimTouch(TargetedTouchDelegate* delegate, Touch* touch) {
    Targeted* t = findTargeted(delegate);
    if (!t || !touch) {
        logError("TouchDispatcher::claimTouch: %s", t ? "null touch" : "delegate not registered");
        return;
    }
    if (std::find(t->claimed.begin(), t->claimed.end(), touch) == t->claimed.end()) {
        touch->retain();
        t->claimed.push_back(touch);
    }
}

bool TouchDispatcher::hasClaimed(const TargetedTouchDelegate* delegate, const Touch* touch) const {
    for (const Targeted& t : targeted_) {
        if (t.delegate == delegate && !t.dead) {
            return std::find(t.claimed.begin(), t.claimed.end(), touch) != t.claimed.end();
        }
    }
    return false;
}

// Tells the claimers and then the standard delegates that the touch is over for them. Claims are
// removed before each callback, so a nested cancel of the same touch does not notify the same
// claimer twice.
void TouchDispatcher::cancelTouchForAll(Touch* touch, Event* event) {
    if (!touch) return;
    // The claims released below may hold the last references to the touch.
    RefPtr<Touch> keep(touch);
    Event own(TouchPhase::Cancelled);
    Event* ev = event ? event : &own;
    ++depth_;
    size_t n = targeted_.size();
    for (size_t i = 0; i < n; ++i) {
        Targeted& t = targeted_[i];
        if (t.dead) continue;
        auto it = std::find(t.claimed.begin(), t.claimed.end(), touch);
        if (it == t.claimed.end()) continue;
        t.claimed.erase(it);
        touch->release();
        Hold hold(t.owner);
        t.delegate->touchCancelled(touch, ev);
    }
    Active* a = nullptr;
    for (Active& act : active_) {
        if (act.touch.get() == touch) a = &act;
    }
    // A touch held back at its beginning was never announced to standard delegates, so they get no
    // cancel either. A touch that is not in active_ is treated as delivered.
    if (!a || a->delivered) {
        Touch* list[1] = {touch};
        size_t m = standard_.size();
        for (size_t i = 0; i < m; ++i) {
            if (standard_[i].dead) continue;
            Hold hold(standard_[i].owner);
            standard_[i].delegate->touchesCancelled(TouchList(list, 1), ev);
        }
    }
    if (--depth_ == 0) endDispatch();
}

// ---------------------------------------------------------------------------------------------
// dispatch

void TouchDispatcher::dispatch(Touch* touch, TouchPhase phase) {
    RefPtr<Touch> keep(touch);
    Event event(phase);
    ++depth_;
    bool swallowed = false;
    // Delegates registered during this dispatch sit beyond `n` and wait for the next touch.
    size_t n = targeted_.size();
    for (size_t i = 0; i < n && !swallowed; ++i) {
        if (targeted_[i].dead) continue;
        // Copied out because a callback may register delegates and reallocate the vector, which
        // would leave a reference into it dangling.
        TargetedTouchDelegate* d = targeted_[i].delegate;
        Hold hold(targeted_[i].owner);
        if (phase == TouchPhase::Began) {
            bool claimed = d->touchBegan(touch, &event);
            Targeted& t = targeted_[i];  // the vector may have grown during the call
            // A delegate that removed itself during touchBegan gets no claim and cannot swallow
            // the touch.
            if (claimed && !t.dead) {
                if (std::find(t.claimed.begin(), t.claimed.end(), touch) == t.claimed.end()) {
                    touch->retain();
                    t.claimed.push_back(touch);
                }
                swallowed = t.swallows;
            }
            continue;
        }
        Targeted& t = targeted_[i];
        auto it = std::find(t.claimed.begin(), t.claimed.end(), touch);
        if (it == t.claimed.end()) continue;
        // Read before the callback, since t may no longer be valid after it.
        swallowed = t.swallows;
        if (phase == TouchPhase::Moved) {
            d->touchMoved(touch, &event);
        } else {
            // Forget the claim first so a cancel sent from inside the callback cannot repeat it.
            t.claimed.erase(it);
            touch->release();
            if (phase == TouchPhase::Ended) {
                d->touchEnded(touch, &event);
            } else {
                d->touchCancelled(touch, &event);
            }
        }
    }
    if (!swallowed) {
        Touch* list[1] = {touch};
        // Counted after the targeted round, so a standard delegate registered by a targeted
        // callback already receives this event.
        size_t m = standard_.size();
        for (size_t i = 0; i < m; ++i) {
            if (standard_[i].dead) continue;
            StandardTouchDelegate* d = standard_[i].delegate;
            Hold hold(standard_[i].owner);
            TouchList touches(list, 1);
            switch (phase) {
                case TouchPhase::Began: d->touchesBegan(touches, &event); break;
                case TouchPhase::Moved: d->touchesMoved(touches, &event); break;
                case TouchPhase::Ended: d->touchesEnded(touches, &event); break;
                case TouchPhase::Cancelled: d->touchesCancelled(touches, &event); break;
            }
        }
    }
    // A nested dispatch leaves the clean-up to the outermost one, whose loops still rely on the
    // indices.
    if (--depth_ == 0) endDispatch();
}

// The pointer is good only until active_ changes, which callbacks can cause, so callers copy the
// touch and the delivered flag before they dispatch.
TouchDispatcher::Active* TouchDispatcher::findActive(int id) {
    for (Active& a : active_) {
        if (a.touch->id() == id) return &a;
    }
    return nullptr;
}

void TouchDispatcher::touchDown(int id, Point location) {
    observe(TouchPhase::Began, id, location);
    if (findActive(id)) {
        logWarning("TouchDispatcher: finger %d went down twice; the first gesture is cancelled",
                   id);
        // Ends the old gesture where it last was. findActive returns the first match, so two
        // entries with one id would hide the newer finger.
        finishTouch(id, findActive(id)->touch->location(), TouchPhase::Cancelled);
    }
    // A finished touch that no delegate kept is used again: a player's every move would
    // otherwise allocate one.
    RefPtr<Touch> touch;
    for (size_t i = 0; i < spareTouches_.size(); ++i) {
        // A count of 1 means that only the pool holds the touch. If a delegate still kept it,
        // restart would change the id and location under that delegate.
        if (spareTouches_[i]->referenceCount() != 1) continue;
        // Moving the pick to the back lets it be removed without shifting the others.
        std::swap(spareTouches_[i], spareTouches_.back());
        touch = std::move(spareTouches_.back());
        spareTouches_.pop_back();
        touch->restart(id, location);
        break;
    }
    if (!touch) touch = RefPtr<Touch>::adopt(new Touch(id, location));
    // Added before dispatch so that callbacks find the finger. The enabled_ value of this moment
    // is kept for the whole gesture: enabling dispatch later does not bring a held-back finger to
    // the standard delegates, and disabling it does not cut off one already delivered.
    active_.push_back({touch, enabled_});
    if (enabled_) dispatch(touch.get(), TouchPhase::Began);
}

void TouchDispatcher::touchMove(int id, Point location) {
    observe(TouchPhase::Moved, id, location);
    Active* a = findActive(id);
    if (!a) return;  // a finger we never saw go down
    RefPtr<Touch> touch = a->touch;
    bool delivered = a->delivered;
    touch->moveTo(location);
    if (delivered) {
        dispatch(touch.get(), TouchPhase::Moved);
    } else {
        // Held back at touch-began: only a claim made since (claimTouch) hears about it.
        ++depth_;
        size_t n = targeted_.size();
        // Swallowing plays no part on this path: each delegate that claimed the touch gets the
        // move, and standard delegates get nothing.
        for (size_t i = 0; i < n; ++i) {
            Targeted& t = targeted_[i];
            if (t.dead ||
                std::find(t.claimed.begin(), t.claimed.end(), touch.get()) == t.claimed.end()) {
                continue;
            }
            Hold hold(t.owner);
            Event event(TouchPhase::Moved);
            t.delegate->touchMoved(touch.get(), &event);
        }
        if (--depth_ == 0) endDispatch();
    }
}

// Common end of a gesture for a lift and a cancel. An unknown finger is ignored, which also covers
// a finger already finished from inside a callback.
void TouchDispatcher::finishTouch(int id, Point location, TouchPhase phase) {
    Active* a = findActive(id);
    if (!a) return;
    RefPtr<Touch> touch = a->touch;
    bool delivered = a->delivered;
    if (touch->location() != location) touch->moveTo(location);
    if (delivered) {
        dispatch(touch.get(), phase);
    } else {
        // Only claimers hear about a touch that began while dispatch was held back.
        ++depth_;
        size_t n = targeted_.size();
        for (size_t i = 0; i < n; ++i) {
            Targeted& t = targeted_[i];
            auto it = std::find(t.claimed.begin(), t.claimed.end(), touch.get());
            if (t.dead || it == t.claimed.end()) continue;
            // The claim goes before the callback, while t is still valid, and the local RefPtr
            // keeps the touch alive after this release.
            t.claimed.erase(it);
            touch->release();
            Hold hold(t.owner);
            Event event(phase);
            if (phase == TouchPhase::Ended) {
                t.delegate->touchEnded(touch.get(), &event);
            } else {
                t.delegate->touchCancelled(touch.get(), &event);
            }
        }
        if (--depth_ == 0) endDispatch();
    }
    // Claims that outlived the gesture (a delegate that joined late) are forgotten now.
    for (Targeted& t : targeted_) dropClaim(t, touch.get());
    // Matched by touch object and not by id: a callback may have put the same finger down again,
    // and that new entry has to survive.
    std::erase_if(active_, [&](const Active& x) { return x.touch == touch; });
    // A touch that a delegate still holds goes into the pool as well; touchDown passes over it
    // until the delegate lets go.
    if (spareTouches_.size() < kSpareTouches) spareTouches_.push_back(std::move(touch));
}

void TouchDispatcher::touchUp(int id, Point location) {
    observe(TouchPhase::Ended, id, location);
    finishTouch(id, location, TouchPhase::Ended);
}

void TouchDispatcher::touchCancel(int id, Point location) {
    observe(TouchPhase::Cancelled, id, location);
    finishTouch(id, location, TouchPhase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    // A copy is needed because finishTouch erases from active_, and its callbacks may finish other
    // fingers too.
    std::vector<std::pair<int, Point>> ids;
    for (const Active& a : active_) ids.emplace_back(a.touch->id(), a.touch->location());
    for (auto& [id, p] : ids) {
        observe(TouchPhase::Cancelled, id, p);
        finishTouch(id, p, TouchPhase::Cancelled);
    }
}

}  // namespace glint
