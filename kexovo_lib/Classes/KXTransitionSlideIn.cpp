#include "KXTransitionSlideIn.h"

#include "KXScene.h"
#include "glint/director.h"

KXTransitionSlideIn::KXTransitionSlideIn(float duration, glint::Scene* scene, Edge from, float gap)
    : glint::SlideInTransition(duration, scene, from), halfGap_(gap * 0.5f) {}

void KXTransitionSlideIn::removeTaggedChildOfRunningScene() {
    auto* running = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    if (running) running->removeChildByTag(kKXSlideRemovesTag, true);
}

void KXTransitionSlideIn::onEnter() {
    glint::SlideInTransition::onEnter();
    // An outgoing scene that had already left the stage must be live again while it slides out.
    glint::Scene* out = outgoingScene();
    if (out && !out->isRunning()) out->onEnter();
}
