/*
 * Sets up a layer that listens for touches one at a time at its own priority but claims none of
 * them, and removes a given child on request, ignoring null.
 */
#include "KXRectHints.h"

KXRectHints* KXRectHints::create(const char* a, const char* b, int n) {
    return glint::createNode<KXRectHints>(a, b, n);
}

KXRectHints::KXRectHints(const char* a, const char* b, int n)
    : a_(a ? a : ""), b_(b ? b : ""), n_(n) {}

bool KXRectHints::init() {
    if (!glint::Layer::init()) return false;
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void KXRectHints::doClean(glint::Node* child) {
    if (child) removeChild(child, true);
}

bool KXRectHints::touchBegan(glint::Touch*, glint::Event*) { return false; }
