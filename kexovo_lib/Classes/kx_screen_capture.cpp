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
    glint::Image image = kx_screen_image();
    glint::Sprite* sprite = nullptr;
    if (!image.empty()) {
        glint::Texture* texture =
            glint::Texture::createWithImage(image, glint::PixelFormat::RGBA8888, "screen");
        if (texture) sprite = glint::Sprite::createWithTexture(texture);
    }
    if (!sprite) {
        __KXLOG(__FILE__, __LINE__)
        ("kx_screen_sprite: nothing to capture, an empty sprite stands in");
        glint::Size frame = glint::Director::instance().frameSize();
        sprite = glint::Sprite::create();
        sprite->setContentSize(frame);
        image.width = int(frame.width);
    }
    sprite->setPosition(kx_view_mm_relate(0, 0));
    if (image.width > 0) sprite->setScale(kx_view_width() / float(image.width));
    return sprite;
}
