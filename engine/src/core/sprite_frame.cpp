/*
 * Describes a picture inside a texture by region, rotation, trim offset and untrimmed size, which
 * Sprite::setFrame reads to set itself up.
 */
#include "glint/sprite_frame.h"

namespace glint {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Point offset,
                                 Size originalSize) {
    // One side at zero or below is enough to treat the frame as untrimmed, so 0x50 also becomes
    // the region's size.
    if (originalSize.width <= 0.f || originalSize.height <= 0.f) originalSize = rect.size;
    return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::createWhole(Texture* texture) {
    Size s = texture ? texture->contentSize() : Size();
    return create(texture, Rect(Point(), s));
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Point offset,
                         Size originalSize)
    : texture_(texture),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {}

}  // namespace glint
