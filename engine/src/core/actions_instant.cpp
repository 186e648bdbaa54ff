/*
 * One-shot actions whose whole effect happens in a single execute() on target_ or through a stored
 * callback. create() hands back an autoreleased object, so a caller that wants it to outlive the
 * pool's next drain has to retain it. clone() goes through create() with the stored parameters and
 * does not copy target_, so a clone needs a target of its own before it can execute.
 */
#include "glint/actions_instant.h"

#include "glint/node.h"

namespace glint {

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::execute() { target_->setVisible(false); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::execute() { target_->setVisible(!target_->isVisible()); }

Place* Place::create(Point position) { return autoreleased(new Place(position)); }
Place* Place::clone() const { return create(position_); }
void Place::execute() { target_->setPosition(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::execute() { target_->removeFromParent(cleanup_); }

Call* Call::create(std::function<void()> fn) { return autoreleased(new Call(std::move(fn))); }

// create() takes only the function, so keep_ has to be carried over by hand; otherwise the copy
// would lack what the original holds there.
Call* Call::clone() const {
    Call* c = create(fn_);
    c->keep_ = keep_;
    return c;
}

void Call::execute() {
    if (fn_) fn_();
}

CallWithNode* CallWithNode::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallWithNode(std::move(fn)));
}

CallWithNode* CallWithNode::clone() const {
    CallWithNode* c = create(fn_);
    c->keep_ = keep_;
    return c;
}

void CallWithNode::execute() {
    if (fn_) fn_(target_);
}

CallWithData* CallWithData::create(std::function<void(Node*, void*)> fn, void* data) {
    return autoreleased(new CallWithData(std::move(fn), data));
}

// Copies the raw pointer, so the original and the clone hand the same data to their callbacks.
CallWithData* CallWithData::clone() const { return create(fn_, data_); }

void CallWithData::execute() {
    if (fn_) fn_(target_, data_);
}

CallWithObject* CallWithObject::create(std::function<void(Ref*)> fn, Ref* object) {
    return autoreleased(new CallWithObject(std::move(fn), object));
}

CallWithObject* CallWithObject::clone() const {
    CallWithObject* c = create(fn_, object_.get());
    c->keepReceiver_ = keepReceiver_;
    return c;
}

void CallWithObject::execute() {
    if (fn_) fn_(object_.get());
}

}  // namespace glint
