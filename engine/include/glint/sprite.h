// Glint sprite: a node that shows a sprite frame (a texture region) in its colour.
//
// Depends on: node.h, sprite_frame.h, texture.h, render_context.h.
//
// Design decisions:
// - Showing a frame sets the texture, the region and the content size (the frame's untrimmed
//   size); the trimmed picture sits inside the content box where the frame's offset puts it.
// - A sprite without a texture is valid: it has a size and children but draws nothing (used as
//   an empty piece or an invisible holder).
// - Drawing builds one quad (makeQuad) from the visit's draw state; renderers and sprite
//   batches use the same function, so geometry is computed in one place.
// - Frames and textures are shared, ref-counted objects; loading them from files is the media
//   layer's job (frame caches, texture caches), not the sprite's.
#pragma once

#include "glint/node.h"
#include "glint/render_context.h"
#include "glint/sprite_frame.h"
#include "glint/texture.h"

namespace glint {

class SpriteBatchNode;

// A textured, coloured rectangle node.
class Sprite : public Node {
  public:
    // An empty sprite without a texture (autoreleased).
    static Sprite* create();
    // A sprite showing the whole texture (autoreleased).
    static Sprite* createWithTexture(Texture* texture);
    // A sprite showing a region of a texture (autoreleased).
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // A sprite showing `frame` (autoreleased); null frame gives an empty sprite.
    static Sprite* createWithFrame(SpriteFrame* frame);

    Sprite();
    bool init() override;
    // Shows `rect` of `texture` (null texture: nothing to draw).
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    // Shows `frame`.
    virtual bool initWithFrame(SpriteFrame* frame);

    // Shows another frame (texture, region, trim and content size follow it).
    virtual void setFrame(SpriteFrame* frame);
    // The frame shown last, or null when the sprite was set up from a texture.
    SpriteFrame* frame() const { return frame_.get(); }
    // Whether `frame` is what the sprite shows (same texture and region).
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Replaces the texture, keeping the region.
    virtual void setTexture(Texture* texture);
    // The texture, or null.
    Texture* texture() const { return texture_.get(); }
    // Shows an upright region whose size becomes the content size.
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    // Shows a region; `untrimmedSize` becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    // The region in the texture (pixels, top-left origin, upright size).
    const Rect& textureRect() const { return rect_; }
    // Whether the region is stored rotated.
    bool isTextureRectRotated() const { return rotated_; }
    // Bottom-left of the trimmed picture inside the content box.
    Point offsetPosition() const { return offsetPosition_; }

    // Mirrors the picture horizontally.
    void setFlipX(bool flip);
    // Mirrors the picture vertically.
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    // How the sprite blends; follows the texture's alpha convention unless set.
    void setBlendFunc(BlendFunc blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    // The blend function in effect.
    BlendFunc blendFunc() const;
    // What the sprite draws with at `opacity`: opaque() when its blend leaves an opaque source
    // as it is, it is drawn fully opaque and every pixel it shows (and samples) is opaque;
    // otherwise blendFunc().
    BlendFunc drawnBlend(uint8_t opacity) const;

    // The batch this sprite belongs to (set by the batch when it adds or removes the sprite).
    virtual void setBatchNode(SpriteBatchNode* batch) { batch_ = batch; }
    // The batch, or null.
    SpriteBatchNode* batchNode() const { return batch_; }

    // The quad this sprite draws with `state` (world positions, colour, texture coordinates).
    Quad makeQuad(const DrawState& state) const;
    void draw(RenderContext& ctx, const DrawState& self) override;

  private:
    void updateOffset();
    // What the texture says of the region shown: whether it has no transparency, and how much
    // of each side is clear (asked once per region and texture state).
    void inspectRegion() const;
    bool showsOpaquePixels() const;
    // Cuts the clear margins of the region off the quad (false: nothing of it shows).
    bool trimToShownPart(Quad& q) const;

    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
    Rect rect_;
    Point frameOffset_;
    Size untrimmed_;
    Point offsetPosition_;
    bool rotated_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    bool blendSet_ = false;
    BlendFunc blend_;
    SpriteBatchNode* batch_ = nullptr;
    // showsOpaquePixels() as last asked: for this texture, at this opacity version of it.
    mutable const Texture* opaqueAskedOf_ = nullptr;
    mutable uint64_t opaqueAskedAt_ = 0;
    mutable bool opaquePixels_ = false;
    mutable bool nothingShows_ = false;
    // Clear margins of the picture: left, right, bottom, top, as fractions of its size.
    mutable float clearMargins_[4] = {0, 0, 0, 0};
};

}  // namespace glint
