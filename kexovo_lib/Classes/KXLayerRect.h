// kexovo clipping layer: a layer that draws itself and its children only inside a rectangle of
// its own coordinates, through the shared scissor stack (KXScissorStack.h), so it nests with
// every other clip and follows the layer wherever it is moved or scaled.
//
// Depends on: the engine layer, KXScissorStack.
#pragma once

#include "glint/layer.h"

class KXLayerRect : public glint::Layer {
  public:
    // A layer clipped to the design canvas (0, 0, design width, design height).
    static KXLayerRect* create();
    // A layer clipped to (x, y, w, h) of its own coordinates.
    static KXLayerRect* create(float x, float y, float w, float h);

    bool init() override;
    // Sets and reads the visible rectangle, in the layer's own coordinates.
    void setVisibleRect(float x, float y, float w, float h) { visible_ = glint::Rect(x, y, w, h); }
    glint::Rect getVisibleRect() const { return visible_; }

    // Draws the layer and its children clipped to the visible rectangle.
    void visit(glint::RenderContext& ctx, const glint::DrawState& parent) override;

  private:
    glint::Rect visible_;
};
