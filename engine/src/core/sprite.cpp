#include "glint/sprite.h"

#include <utility>

namespace glint {
namespace {

constexpr uint32_t kGlOne = 1, kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303;

}  // namespace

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

// A null frame only forgets the frame: texture, region and offset stay, so the last picture is
// still drawn.
void Sprite::setFrame(SpriteFrame* frame) {
    if (!frame) {
        frame_ = nullptr;
        return;
    }
    frame_ = frame;
    texture_ = frame->texture();
    // Must be set before setTextureRect, which reads it through updateOffset.
    frameOffset_ = frame->offset();
    Size original = frame->originalSize();
    if (original.width <= 0.f || original.height <= 0.f) original = frame->rect().size;
    setTextureRect(frame->rect(), frame->isRotated(), original);
}

// Compares what is shown, not the frame object, so two frames that cut the same region both match.
// The trim offset is not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    opaqueAskedOf_ = nullptr;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    // An animation showing the same frame again keeps what was learnt of its region.
    if (!(rect == rect_) || rotated != rotated_) opaqueAskedOf_ = nullptr;
    rect_ = rect;
    rotated_ = rotated;
    untrimmed_ = untrimmedSize;
    setContentSize(untrimmedSize);
    updateOffset();
}

// Finds the region's lower-left corner in the untrimmed box. With a 100x80 box, a 60x40 region and
// offset (10, -5) it is (30, 15). Flipping x gives -10 + 20 = 10, which swaps the left margin of
// 30 with the right one of 10.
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

void Sprite::inspectRegion() const {
    // A texture whose pixels were never made (a tool that does not decode on load) is about to
    // be decoded for drawing anyway: made now, its map serves this first drawing too, which then
    // cuts the same margins as every later one.
    if (texture_->opacityVersion() == 0) texture_->pixelData();
    if (opaqueAskedOf_ == texture_.get() && opaqueAskedAt_ == texture_->opacityVersion()) return;
    opaqueAskedOf_ = texture_.get();
    opaqueAskedAt_ = texture_->opacityVersion();
    // A rotated region lies turned in the texture: its width there is the picture's height.
    const Size inTexture = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    const Rect region(rect_.origin, inTexture);
    opaquePixels_ = texture_->isOpaque(region);
    nothingShows_ = false;
    for (float& m : clearMargins_) m = 0.f;
    Rect part;
    if (opaquePixels_ || !texture_->visiblePart(region, part) || inTexture.width <= 0 ||
        inTexture.height <= 0)
        return;
    if (part.size.width <= 0 || part.size.height <= 0) {
        nothingShows_ = true;
        return;
    }
    // Clear margins in the texture: left, right, top, bottom (rows run down there).
    const float left = (part.minX() - region.minX()) / inTexture.width;
    const float right = (region.maxX() - part.maxX()) / inTexture.width;
    const float top = (part.minY() - region.minY()) / inTexture.height;
    const float bottom = (region.maxY() - part.maxY()) / inTexture.height;
    // The picture's sides: a rotated region has the picture's left side along its top, its
    // bottom along its left.
    float* m = clearMargins_;
    if (!rotated_) m[0] = left, m[1] = right, m[2] = bottom, m[3] = top;
    else m[0] = top, m[1] = bottom, m[2] = left, m[3] = right;
}

bool Sprite::showsOpaquePixels() const {
    if (!texture_) return false;
    inspectRegion();
    return opaquePixels_;
}

bool Sprite::trimToShownPart(Quad& q) const {
    inspectRegion();
    if (nothingShows_) return false;
    float l = clearMargins_[0], r = clearMargins_[1], b = clearMargins_[2], t = clearMargins_[3];
    if (l == 0.f && r == 0.f && b == 0.f && t == 0.f) return true;
    // A flipped picture shows its sides swapped.
    if (flipX_) std::swap(l, r);
    if (flipY_) std::swap(b, t);
    // The quad is the affine image of the picture: a point of it at (s, u) of its width and
    // height, position and texture coordinates alike.
    const Quad whole = q;
    auto at = [&whole](float s, float u) {
        auto mix = [&](float bl, float br, float tl) { return bl + s * (br - bl) + u * (tl - bl); };
        Vertex v = whole.bl;
        v.pos = Vec2(mix(whole.bl.pos.x, whole.br.pos.x, whole.tl.pos.x),
                     mix(whole.bl.pos.y, whole.br.pos.y, whole.tl.pos.y));
        v.u = mix(whole.bl.u, whole.br.u, whole.tl.u);
        v.v = mix(whole.bl.v, whole.br.v, whole.tl.v);
        return v;
    };
    q.bl = at(l, b);
    q.br = at(1.f - r, b);
    q.tl = at(l, 1.f - t);
    q.tr = at(1.f - r, 1.f - t);
    return true;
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
    // A texture without pixels would divide by zero below, so the quad keeps its texture
    // coordinates unset.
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
        // rect_.size is the upright size, so width and height change places in the texture: a
        // 60x40 picture takes up 40 across and 60 down.
        float right = (rect_.origin.x + rect_.size.height) / tw;
        float bottom = (rect_.origin.y + rect_.size.width) / th;
        bl = {left, top};
        br = {left, bottom};
        tl = {right, top};
        tr = {right, bottom};
    }
    // Only texture coordinates are swapped. The corners stay, since updateOffset has already
    // mirrored the margins.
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
    const BlendFunc blend = drawnBlend(self.opacity);
    // Where the blend leaves what is below as it is for a clear source, the clear margins of
    // the region need not be drawn at all (fewer pixels to fill).
    const bool clearLeavesAll = (blend.dst == kGlOne || blend.dst == kGlOneMinusSrcAlpha) &&
                                (blend.src == kGlSrcAlpha || texture_->hasPremultipliedAlpha());
    if (clearLeavesAll && !trimToShownPart(q)) return;
    ctx.drawQuads(texture_.get(), blend, &q, 1);
}

}  // namespace glint
