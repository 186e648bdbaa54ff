/*
 * Sets up a layer that claims and swallows each touch on arrival, so nothing lower in the touch
 * order hears it.
 */
#include "touch_shield.h"

TouchShield* TouchShield::create() { return glint::createNode<TouchShield>(); }

bool TouchShield::init() {
    if (!glint::Layer::init()) return false;
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool TouchShield::touchBegan(glint::Touch*, glint::Event*) { return true; }
