// Glint render texture: a node that owns a texture other nodes can be drawn into, and shows it.
//
// Depends on: node.h, sprite.h, texture.h, renderer.h (Renderer::current() draws).
//
// Design decisions:
// - The texture is always 32-bit RGBA (premultiplied), whatever format is asked for: drawing
//   into 16-bit targets is not portable across GL ES drivers. One point is one pixel of it.
// - Drawing goes through the renderer current at the time (the one the director draws with);
//   without one, begin() fails with a logged error and nothing is drawn.
// - The node shows its texture through a sprite child of the texture's size, centred on the
//   node's content box; the renderer turns the target's bottom-up rows the right way.
// - Main thread only.
#pragma once

#include <optional>
#include <string>

#include "glint/geometry.h"
#include "glint/image.h"
#include "glint/node.h"
#include "glint/pixel_format.h"
#include "glint/sprite.h"
#include "glint/texture.h"

namespace glint {

class RenderTexture : public Node {
  public:
    // A transparent w x h render texture (autoreleased); null (logged) for a size outside
    // 1..kMaxImageSide. `format` is accepted and ignored (always RGBA8888).
    static RenderTexture* create(int w, int h, PixelFormat format = PixelFormat::RGBA8888,
                                 bool depthStencil = false);

    RenderTexture(int w, int h, bool depthStencil);
    bool init() override;

    // Starts drawing into the texture; false when there is no renderer or the texture cannot
    // be drawn into.
    bool begin();
    // begin(), then clears to `color`.
    bool beginWithClear(Color4F color);
    // Ends what begin() started.
    void end();
    // Draws `node` and its subtree into the texture (between begin() and end()).
    void drawNode(Node& node);
    // Clears the whole texture to `color` (begins and ends by itself outside begin()).
    void clear(Color4F color);

    // The texture drawn into.
    Texture* texture() const { return texture_.get(); }
    // The sprite that shows it.
    Sprite* sprite() const { return sprite_.get(); }

    // The texture's pixels, top row first; nullopt when they cannot be read.
    std::optional<Image> newImage();
    // Writes the pixels as a PNG; a relative path lands in the writable directory. False (logged)
    // when nothing could be read or written.
    bool saveToFile(const std::string& path);

  private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
};

}  // namespace glint
