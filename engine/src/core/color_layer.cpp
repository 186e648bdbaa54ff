/*
 * Draws a node as one single-coloured quad, with the creation colour split into the node's colour
 * and opacity and its size held back until init.
 */
#include "glint/color_layer.h"

#include "glint/director.h"

namespace glint {

ColorLayer* ColorLayer::create(Color4B color) {
    return createNode<ColorLayer>(color, Director::instance().winSize());
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return createNode<ColorLayer>(color, Size(width, height));
}

ColorLayer::ColorLayer(Color4B color, Size size) : initialSize_(size) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

bool ColorLayer::init() {
    setContentSize(initialSize_);
    return true;
}

void ColorLayer::changeWidth(float width) { setContentSize(Size(width, contentSize().height)); }

void ColorLayer::changeHeight(float height) { setContentSize(Size(contentSize().width, height)); }

void ColorLayer::draw(RenderContext& ctx, const DrawState& self) {
    // The corners go through the world transform here, and colour and opacity come from the
    // DrawState, not from the node's own fields.
    Size s = contentSize();
    Color4B c{self.color.r, self.color.g, self.color.b, self.opacity};
    Quad q;
    q.bl = {self.world.apply({0.f, 0.f}), c, 0.f, 0.f};
    q.br = {self.world.apply({s.width, 0.f}), c, 0.f, 0.f};
    q.tl = {self.world.apply({0.f, s.height}), c, 0.f, 0.f};
    q.tr = {self.world.apply({s.width, s.height}), c, 0.f, 0.f};
    // Blending is replaced only at full opacity and if blend_ then covers what lies beneath; at
    // 254 blend_ still applies.
    const bool opaque = self.opacity == 255 && blend_.coversWhenOpaque();
    ctx.drawQuads(nullptr, opaque ? BlendFunc::opaque() : blend_, &q, 1);
}

}  // namespace glint
