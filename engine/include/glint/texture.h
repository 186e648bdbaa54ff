// Glint texture: the core's view of an image that sprites show.
//
// Depends on: ref.h, geometry.h.
//
// Design decisions:
// - The core only needs a texture's size and its alpha convention to lay out sprites; pixels
//   and GPU handles belong to the renderer, which subclasses Texture (or attaches its own data
//   through `rendererHandle`). A plain Texture is a valid stand-in for headless runs.
// - Texture coordinates have their origin at the top-left of the image, y downwards, in pixels
//   (the way image files and sprite-sheet rectangles count).
// - One point is one pixel: the game lays out in design points and the view scales the frame.
#pragma once

#include <cstdint>
#include <string>

#include "glint/geometry.h"
#include "glint/ref.h"

namespace glint {

// An image a sprite can show; the renderer extends it with pixels.
class Texture : public Ref {
public:
    // An image of the given pixel size, with nothing to draw (headless stand-in).
    static Texture* create(int pixelsWide, int pixelsHigh, std::string debugName = {});

    Texture(int pixelsWide, int pixelsHigh, std::string debugName = {});
    ~Texture() override;

    // Width in pixels.
    int pixelsWide() const { return width_; }
    // Height in pixels.
    int pixelsHigh() const { return height_; }
    // Size in points (equal to pixels).
    Size contentSize() const { return Size(float(width_), float(height_)); }
    // Whether colour channels are already multiplied by alpha (true for textures the engine
    // loads itself).
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Sets the alpha convention.
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    // Name for diagnostics (usually the file it came from).
    const std::string& debugName() const { return name_; }
    // Opaque slot for the renderer (a GL texture name, a software image...).
    uintptr_t rendererHandle = 0;

protected:
    // Lets a renderer subclass fix the size once pixels are known.
    void setPixelSize(int wide, int high) {
        width_ = wide;
        height_ = high;
    }

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = true;
    std::string name_;
};

}  // namespace glint
