// Glint colour layer: a layer that fills its content box with one colour.
//
// Depends on: layer.h, render_context.h.
//
// Design decisions:
// - The colour is the node's colour and opacity (so tint and fade actions work on it); the
//   creation colour's alpha becomes the opacity.
// - Drawing submits one untextured quad; without a renderer nothing is drawn.
#pragma once

#include "glint/layer.h"

namespace glint {

// A solid rectangle that is also a layer.
class ColorLayer : public Layer {
  public:
    // A layer of `color` the size of the design canvas (autoreleased).
    static ColorLayer* create(Color4B color);
    // A layer of `color` and the given size (autoreleased).
    static ColorLayer* create(Color4B color, float width, float height);

    ColorLayer(Color4B color, Size size);
    bool init() override;

    // Sets the width only.
    void changeWidth(float width);
    // Sets the height only.
    void changeHeight(float height);
    // How the colour blends (straight alpha by default).
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(RenderContext& ctx, const DrawState& self) override;

  private:
    Size initialSize_;
    BlendFunc blend_ = BlendFunc::straightAlpha();
};

}  // namespace glint
