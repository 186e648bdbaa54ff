#include "KXRenderTexture.h"

KXRenderTexture* KXRenderTexture::create(int w, int h) {
    return create(w, h, glint::PixelFormat::RGBA8888, false);
}

KXRenderTexture* KXRenderTexture::create(int w, int h, glint::PixelFormat format) {
    return create(w, h, format, false);
}

KXRenderTexture* KXRenderTexture::create(int w, int h, glint::PixelFormat, bool depthStencil) {
    // The engine refuses sizes outside 1..kMaxImageSide (logged); the node's init then fails.
    return glint::createNode<KXRenderTexture>(w, h, depthStencil);
}

KXRenderTexture::~KXRenderTexture() = default;
