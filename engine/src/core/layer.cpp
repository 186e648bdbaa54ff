/*
 * A node of window size that can receive touches and keys. The setters record what is wanted, and
 * the layer is registered with the director's dispatchers only while it is running: onEnter()
 * registers, onExit() unregisters, and a setter called in between updates the registration at
 * once.
 */
#include "glint/layer.h"

#include "glint/director.h"

namespace glint {

Layer* Layer::create() { return createNode<Layer>(); }

Layer::Layer() {
    setPositionRelativeToAnchor(false);
    setAnchorPoint(Point(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& d = Director::instance().touchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) {
        d.addTargetedDelegate(this, touchPriority_, swallows_);
    } else {
        d.addStandardDelegate(this, touchPriority_);
    }
}

// Removes both kinds of registration without looking at touchMode_, because setTouchMode() has
// already stored the new mode by the time reregister() gets here. The casts are needed to pick
// which of the two delegate bases is meant.
void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher& d = Director::instance().touchDispatcher();
    d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::reregister() {
    if (!isRunning() || !touchEnabled_) return;
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (!isRunning() || !touchEnabled_) return;
    TouchDispatcher& d = Director::instance().touchDispatcher();
    // Changes the priority in place, without registering again. Both delegate bases are passed, as
    // in unregisterFromTouchDispatcher(), so the touch mode does not matter.
    d.setPriority(static_cast<TargetedTouchDelegate*>(this), priority);
    d.setPriority(static_cast<StandardTouchDelegate*>(this), priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallows_) return;
    swallows_ = swallows;
    reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    // Off stage, the flag alone is enough, since onEnter() reads it.
    if (!isRunning()) return;
    if (enabled) {
        Director::instance().keypadDispatcher().addDelegate(this);
    } else {
        Director::instance().keypadDispatcher().removeDelegate(this);
    }
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterFromTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

bool Layer::touchBegan(Touch*, Event*) { return false; }

}  // namespace glint
