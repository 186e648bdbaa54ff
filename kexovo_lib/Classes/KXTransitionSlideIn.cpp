/*
 * Draws two sliding scenes with an empty band between them by clipping each one before it is
 * visited. The engine's base class supplies the movement, the edge and the drawing order;
 * drawScenes only turns the edge into insets and wraps each visit in a clip. Once the slide is
 * finished, or without an outgoing scene, drawing falls back to the base class and no gap is cut.
 */
#include "KXTransitionSlideIn.h"

#include "KXScene.h"
#include "KXScissorStack.h"
#include "glint/director.h"

namespace {

// How far a scene's clip is moved in from each side.
struct Insets {
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
};

// Opening and closing must stay paired around the visit, otherwise the first scene's clip would
// still be on the stack when the second is drawn.
void drawClipped(glint::Scene* scene, bool horizontal, const Insets& in, glint::RenderContext& ctx,
                 const glint::DrawState& state) {
    s_set_clip_rect_full(scene, horizontal, in.left, in.right, in.bottom, in.top);
    scene->visit(ctx, state);
    s_close_clip_rect();
}

}  // namespace

KXTransitionSlideIn::KXTransitionSlideIn(float duration, glint::Scene* scene, Edge from, float gap)
    : glint::SlideInTransition(duration, scene, from), halfGap_(gap * 0.5f) {}

// Does nothing if no scene is running or the running one is not a KXScene, as the cast then gives
// null.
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

void KXTransitionSlideIn::drawScenes(glint::RenderContext& ctx, const glint::DrawState& state) {
    glint::Scene* in = incomingScene();
    glint::Scene* out = outgoingScene();
    if (isFinished() || !out) {
        glint::SlideInTransition::drawScenes(ctx, state);
        return;
    }
    // Each clip is cut back by half the gap on the side facing the other scene.
    const float h = halfGap_;
    Insets inInsets, outInsets;
    // A scene coming from the left has the other on its right, so its right side is cut and the
    // outgoing scene's left. With a gap of 20 each loses 10.
    switch (edge()) {
        case Edge::Left:
            inInsets.right = h;
            outInsets.left = h;
            break;
        case Edge::Right:
            inInsets.left = h;
            outInsets.right = h;
            break;
        case Edge::Top:
            inInsets.bottom = h;
            outInsets.top = h;
            break;
        case Edge::Bottom:
            inInsets.top = h;
            outInsets.bottom = h;
            break;
    }
    KXScissorStack* clips = KXScissorStack::shareKXScissorStack();
    clips->AssertIsNull();
    const bool horizontal = isHorizontal();
    if (isIncomingOnTop()) {
        drawClipped(out, horizontal, outInsets, ctx, state);
        drawClipped(in, horizontal, inInsets, ctx, state);
    } else {
        drawClipped(in, horizontal, inInsets, ctx, state);
        drawClipped(out, horizontal, outInsets, ctx, state);
    }
    clips->AssertIsNull();
}
