/*
 * Clips a layer by pushing its rectangle on the shared scissor stack, running the base visit and
 * popping it again.
 */
#include "KXLayerRect.h"

#include "KXScissorStack.h"
#include "glint/director.h"

KXLayerRect* KXLayerRect::create() { return glint::createNode<KXLayerRect>(); }

KXLayerRect* KXLayerRect::create(float x, float y, float w, float h) {
    KXLayerRect* layer = create();
    // init writes the design-size rectangle into visible_, so the caller's rectangle has to be set
    // after it.
    if (layer) layer->setVisibleRect(x, y, w, h);
    return layer;
}

bool KXLayerRect::init() {
    if (!glint::Layer::init()) return false;
    glint::Size design = glint::Director::instance().winSize();
    visible_ = glint::Rect(0, 0, design.width, design.height);
    return true;
}

void KXLayerRect::visit(glint::RenderContext& ctx, const glint::DrawState& parent) {
    // A hidden layer draws nothing, so it needs no clip either.
    if (!isVisible()) return;
    KXScissorStack* stack = KXScissorStack::shareKXScissorStack();
    stack->push(this, visible_.origin.x, visible_.origin.y, visible_.size.width,
                visible_.size.height);
    glint::Layer::visit(ctx, parent);
    // Matches the push above; a return between the two would leave this clip on the shared stack.
    stack->pop();
}
