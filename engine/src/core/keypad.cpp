/*
 * Passes back and menu key presses to registered delegates in the order they were added. Delegates
 * may add or remove entries from inside a callback: removal only marks an entry dead while depth_
 * is above zero, and compact() erases it when the outermost dispatch ends.
 */
#include "glint/keypad.h"

#include <algorithm>

#include "glint/log.h"

namespace glint {

KeypadDispatcher::~KeypadDispatcher() {
    depth_ = 0;
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) {
        logError("KeypadDispatcher::addDelegate: null delegate");
        return;
    }
    if (isRegistered(delegate)) return;
    // Delegates that are also Ref objects are kept alive by the registration. Others are not owned
    // and have to be removed before they are destroyed.
    Ref* owner = dynamic_cast<Ref*>(delegate);
    if (owner) owner->retain();
    entries_.push_back({delegate, owner, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& e : entries_) {
        if (e.delegate == delegate && !e.dead) e.dead = true;
    }
    if (depth_ == 0) compact();
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& e : entries_) e.dead = true;
    if (depth_ == 0) compact();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.dead; });
}

// Owners are released only after entries_ is final, because a release can run a destructor that
// calls back into this dispatcher.
void KeypadDispatcher::compact() {
    std::vector<Ref*> release;
    for (Entry& e : entries_) {
        if (e.dead && e.owner) release.push_back(e.owner);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    for (Ref* owner : release) owner->release();
}

size_t KeypadDispatcher::dispatch(bool back) {
    ++depth_;
    size_t delivered = 0;
    // Fixing the count leaves delegates added during this dispatch for the next one. Access is by
    // index because adding may reallocate entries_.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        KeypadDelegate* d = entries_[i].delegate;
        Ref* owner = entries_[i].owner;
        if (owner) owner->retain();
        if (back) {
            d->keyBackClicked();
        } else {
            d->keyMenuClicked();
        }
        if (owner) owner->release();
        ++delivered;
    }
    if (--depth_ == 0) compact();
    return delivered;
}

size_t KeypadDispatcher::dispatchBack() { return dispatch(true); }

size_t KeypadDispatcher::dispatchMenu() { return dispatch(false); }

}  // namespace glint
