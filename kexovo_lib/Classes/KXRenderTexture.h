// kexovo render texture: the engine's render texture under the framework's name and creation
// functions. Always 32-bit RGBA, whatever format is asked for (drawing into 16-bit targets is
// not portable across GL ES drivers).
//
// Depends on: the engine render texture.
#pragma once

#include "glint/pixel_format.h"
#include "glint/render_texture.h"

class KXRenderTexture : public glint::RenderTexture {
  public:
    // A transparent w x h render texture (autoreleased); null when the engine cannot make one.
    static KXRenderTexture* create(int w, int h);
    // The same; format is not used.
    static KXRenderTexture* create(int w, int h, glint::PixelFormat format);
    // The same, with depth and stencil buffers when depthStencil is set.
    static KXRenderTexture* create(int w, int h, glint::PixelFormat format, bool depthStencil);

    KXRenderTexture(int w, int h, bool depthStencil) : glint::RenderTexture(w, h, depthStencil) {}
    ~KXRenderTexture() override;
};
