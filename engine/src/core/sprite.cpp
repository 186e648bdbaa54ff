#include "glint/sprite.h"

#include <utility>

namespace glint {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::createWithTexture(Texture* texture) {
    Rect whole = texture ? Rect(Point(), texture->contentSize()) : Rect();
    return createWithTexture(texture, whole, false);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect, rotated)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    bool ok = frame ? s->initWithFrame(frame) : s->init();
    if (!ok) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    frame_ = nullptr;
    frameOffset_ = Point();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    setFrame(frame);
    return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
    if (!frame) {
        frame_ = nullptr;
        return;
    }
    frame_ = frame;
    texture_ = frame->texture();
    frameOffset_ = frame->offset();
    Size original = frame->originalSize();
    if (original.width <= 0.f || original.height <= 0.f) original = frame->rect().size;
    setTextureRect(frame->rect(), frame->isRotated(), original);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    opaqueAskedOf_ = nullptr;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    opaqueAskedOf_ = nullptr;
    untrimmed_ = untrimmedSize;
    setContentSize(untrimmedSize);
    updateOffset();
}

void Sprite::updateOffset() {
    Point off = frameOffset_;
    if (flipX_) off.x = -off.x;
    if (flipY_) off.y = -off.y;
    offsetPosition_ = Point(off.x + (untrimmed_.width - rect_.size.width) * 0.5f,
                            off.y + (untrimmed_.height - rect_.size.height) * 0.5f);
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateOffset();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateOffset();
}

BlendFunc Sprite::blendFunc() const {
    if (blendSet_) return blend_;
    if (texture_ && !texture_->hasPremultipliedAlpha()) return BlendFunc::straightAlpha();
    return BlendFunc::premultiplied();
}

bool Sprite::showsOpaquePixels() const {
    if (!texture_) return false;
    if (opaqueAskedOf_ != texture_.get() || opaqueAskedAt_ != texture_->opacityVersion()) {
        opaqueAskedOf_ = texture_.get();
        opaqueAskedAt_ = texture_->opacityVersion();
        // A rotated region lies turned in the texture: its width there is the picture's height.
        const Size inTexture = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
        opaquePixels_ = texture_->isOpaque(Rect(rect_.origin, inTexture));
    }
    return opaquePixels_;
}

BlendFunc Sprite::drawnBlend(uint8_t opacity) const {
    const BlendFunc blend = blendFunc();
    if (opacity == 255 && blend.coversWhenOpaque() && showsOpaquePixels())
        return BlendFunc::opaque();
    return blend;
}

Quad Sprite::makeQuad(const DrawState& state) const {
    float x0 = offsetPosition_.x, y0 = offsetPosition_.y;
    float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    Color4B c{state.color.r, state.color.g, state.color.b, state.opacity};
    Quad q;
    q.bl = {state.world.apply({x0, y0}), c};
    q.br = {state.world.apply({x1, y0}), c};
    q.tl = {state.world.apply({x0, y1}), c};
    q.tr = {state.world.apply({x1, y1}), c};
    if (!texture_) return q;

    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    if (tw <= 0.f || th <= 0.f) return q;
    // Texture space: top-left origin, v downwards. A rotated region stores the picture turned
    // 90 degrees clockwise, so the picture's bottom-left sits at the region's top-left.
    float left = rect_.origin.x / tw, top = rect_.origin.y / th;
    struct UV {
        float u, v;
    } bl, br, tl, tr;
    if (!rotated_) {
        float right = (rect_.origin.x + rect_.size.width) / tw;
        float bottom = (rect_.origin.y + rect_.size.height) / th;
        bl = {left, bottom};
        br = {right, bottom};
        tl = {left, top};
        tr = {right, top};
    } else {
        float right = (rect_.origin.x + rect_.size.height) / tw;
        float bottom = (rect_.origin.y + rect_.size.width) / th;
        bl = {left, top};
        br = {left, bottom};
        tl = {right, top};
        tr = {right, bottom};
    }
    if (flipX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flipY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    q.bl.u = bl.u, q.bl.v = bl.v;
    q.br.u = br.u, q.br.v = br.v;
    q.tl.u = tl.u, q.tl.v = tl.v;
    q.tr.u = tr.u, q.tr.v = tr.v;
    return q;
}

void Sprite::draw(RenderContext& ctx, const DrawState& self) {
    if (!texture_) return;
    Quad q = makeQuad(self);
    ctx.drawQuads(texture_.get(), drawnBlend(self.opacity), &q, 1);
}

}  // namespace glint
