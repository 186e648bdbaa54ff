/*
 * Draws into an off-screen texture and shows the result through a child sprite. Drawing happens
 * between begin() and end(), and drawing_ records whether such a pass is open. drawNode() requires
 * an open pass, while clear() and newImage() join an open one or open and close their own.
 * saveToFile() builds on newImage().
 */
#include "glint/render_texture.h"

#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/renderer.h"

namespace glint {

RenderTexture* RenderTexture::create(int w, int h, PixelFormat, bool depthStencil) {
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        logError("render texture: size %dx%d is out of range", w, h);
        return nullptr;
    }
    return createNode<RenderTexture>(w, h, depthStencil);
}

RenderTexture::RenderTexture(int w, int h, bool depthStencil)
    : texture_(Texture::createRenderTarget(w, h, depthStencil, "render texture")) {}

bool RenderTexture::init() {
    // The constructor cannot report a failed texture, so it is checked here before use.
    if (!texture_) return false;
    Size size = texture_->contentSize();
    setContentSize(size);
    setAnchorPoint(Point(0.5f, 0.5f));
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setPosition(Point(size.width * 0.5f, size.height * 0.5f));
    addChild(sprite_.get());
    return true;
}

bool RenderTexture::begin() {
    if (drawing_) {
        logError("render texture: begin() twice without end()");
        return false;
    }
    Renderer* r = Renderer::current();
    if (!r) {
        logError("render texture: no renderer to draw with");
        return false;
    }
    // Takes the renderer's answer, so after a refused begin() no pass counts as open and end()
    // must not be called.
    drawing_ = r->beginTarget(texture_.get());
    return drawing_;
}

bool RenderTexture::beginWithClear(Color4F color) {
    if (!begin()) return false;
    // The renderer needs no null test here, because begin() succeeds only with a current one.
    Renderer::current()->clear(color);
    return true;
}

void RenderTexture::end() {
    if (!drawing_) {
        logError("render texture: end() without begin()");
        return;
    }
    // Reset even if the renderer has gone, so a later begin() is not refused as a repeat.
    drawing_ = false;
    if (Renderer* r = Renderer::current()) r->endTarget();
}

void RenderTexture::drawNode(Node& node) {
    if (!drawing_) {
        logError("render texture: drawNode() outside begin()/end()");
        return;
    }
    Renderer::current()->drawNode(node);
}

void RenderTexture::clear(Color4F color) {
    if (drawing_) {
        Renderer::current()->clear(color);
        return;
    }
    if (beginWithClear(color)) end();
}

std::optional<Image> RenderTexture::newImage() {
    // Remembers who opened the pass: one the caller opened is left open for further drawing.
    bool opened = !drawing_;
    if (opened && !begin()) return std::nullopt;
    std::optional<Image> image = Renderer::current()->readPixels();
    // Runs before the result is looked at, so a failed read does not leave the pass open.
    if (opened) end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    std::optional<Image> image = newImage();
    if (!image) {
        logError("render texture: nothing to save to %s", path.c_str());
        return false;
    }
    std::string full = FileUtils::shared().writablePathFor(path);
    std::string why;
    if (!savePngFile(*image, full, &why)) {
        logError("render texture: cannot save %s: %s", full.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace glint
