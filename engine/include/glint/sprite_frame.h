// Glint sprite frame: which part of a texture a sprite shows, and how it sits in its untrimmed
// picture.
//
// Depends on: ref.h, geometry.h, texture.h.
//
// Design decisions:
// - A frame is immutable once handed to sprites in practice, but setters exist for loaders that
//   build frames step by step.
// - `rect` is the region in the texture in pixels, top-left origin. When `rotated` is true the
//   region holds the picture turned 90 degrees clockwise, so the region is rect.size.height wide
//   and rect.size.width high in the texture; `rect.size` is always the upright trimmed size.
// - `offset` moves the trimmed picture from the centre of the untrimmed picture (`originalSize`),
//   y upwards, as sprite-sheet tools write it.
#pragma once

#include "glint/geometry.h"
#include "glint/ref.h"
#include "glint/texture.h"

namespace glint {

// A texture region plus its trim data.
class SpriteFrame : public Ref {
  public:
    // A frame over `rect` of `texture`; an empty originalSize means "the rect's size".
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               Point offset = {}, Size originalSize = {});
    // The whole of a texture as one frame.
    static SpriteFrame* createWhole(Texture* texture);

    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Point offset, Size originalSize);

    // Texture the frame lives in (may be null for a placeholder frame).
    Texture* texture() const { return texture_.get(); }
    // Region in the texture, pixels, top-left origin; size is the upright trimmed size.
    const Rect& rect() const { return rect_; }
    // Whether the region is stored turned 90 degrees clockwise.
    bool isRotated() const { return rotated_; }
    // Offset of the trimmed picture from the untrimmed centre, y up.
    Point offset() const { return offset_; }
    // Size of the untrimmed picture; this becomes a sprite's content size.
    Size originalSize() const { return originalSize_; }

    void setTexture(Texture* texture) { texture_ = texture; }
    void setRect(const Rect& rect) { rect_ = rect; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    void setOffset(Point offset) { offset_ = offset; }
    void setOriginalSize(Size size) { originalSize_ = size; }

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace glint
