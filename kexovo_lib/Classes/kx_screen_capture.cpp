#include "kx_screen_capture.h"

#include "glint/director.h"
#include "glint/renderer.h"
#include "glint/texture.h"
#include "kx_geometry.h"
#include "kx_log.h"

namespace {

// The renderer that draws the screen: the director's, else whichever drew last.
glint::Renderer* screenRenderer() {
    glint::Director& director = glint::Director::instance();
    if (auto* renderer = dynamic_cast<glint::Renderer*>(director.renderContext())) return renderer;
    return glint::Renderer::current();
}

}  // namespace

glint::Image kx_screen_image() {
    glint::Renderer* renderer = screenRenderer();
    glint::Scene* scene = glint::Director::instance().runningScene();
    if (!renderer || !scene) return glint::Image();
    std::optional<glint::Image> image = renderer->captureScreen(scene);
    return image ? std::move(*image) : glint::Image();
}

glint::Sprite* kx_screen_sprite() {
    // Shown, never read: the picture stays on the GPU, with no copy in memory and no wait for it.
    glint::Renderer* renderer = screenRenderer();
    glint::Scene* scene = glint::Director::instance().runningScene();
    glint::RefPtr<glint::Texture> shot =
        renderer && scene ? renderer->captureScreenTexture(scene) : nullptr;
    glint::Sprite* sprite = shot ? glint::Sprite::createWithTexture(shot.get()) : nullptr;
    float width = shot ? float(shot->pixelsWide()) : 0.f;
    if (!sprite) {
        __KXLOG(__FILE__, __LINE__)
        ("kx_screen_sprite: nothing to capture, an empty sprite stands in");
        glint::Size frame = glint::Director::instance().frameSize();
        sprite = glint::Sprite::create();
        sprite->setContentSize(frame);
        width = frame.width;
    }
    sprite->setPosition(kx_view_mm_relate(0, 0));
    if (width > 0) sprite->setScale(kx_view_width() / width);
    return sprite;
}
