/*
 * Collects textured quads into runs and draws them on whichever target is on top of a stack of
 * passes; the device work itself goes through calls such as drawRuns, applyPass and readTarget.
 * Quads wait in one shared vertex buffer until flush() hands them over, so whatever changes the
 * target or the clip must flush first, while the old state still applies. A frame opens a pass for
 * the window, render targets nest above it, and each pass carries its own clips. Read-back and
 * screen capture reuse the same passes.
 */
#include "glint/renderer.h"

#include "glint/log.h"
#include "glint/node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glint {
namespace {

Renderer* gCurrent = nullptr;

// Passes nest rarely deeper than a render texture inside a capture; beyond this the pool grows.
constexpr size_t kPassReserve = 8;

// Multiplies two 0..255 values as fractions of 255; adding 127 rounds to nearest instead of down.
// For 100 and 129, 13027 / 255 gives 51, where plain division would give 50.
uint8_t mul255(uint32_t a, uint32_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Edges rounded one by one, as the view rounds them, for targets where a point is a pixel.
PixelRect roundedPixels(const Rect& r) {
    // A non-finite edge becomes 0, and the clamp keeps both the cast and the later subtraction of
    // two edges within int.
    auto pixel = [](double v) {
        v = std::nearbyint(v);
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 0;
    };
    // Width comes from the rounded edges, so neighbouring rectangles share a border: edges 0.4 and
    // 1.6 become 0 and 2, a width of 2, though 1.2 alone would round to 1.
    int x0 = pixel(r.minX()), y0 = pixel(r.minY());
    return {x0, y0, std::max(0, pixel(r.maxX()) - x0), std::max(0, pixel(r.maxY()) - y0)};
}

// The window's size in pixels; before a backend has set one (headless runs), the view maps one
// point to one pixel, so the canvas size stands in.
Size windowPixels(const View& v) {
    Size frame = v.frameSize();
    if (frame.width > 0 && frame.height > 0) return frame;
    return v.designResolution();
}

}  // namespace

Renderer* Renderer::current() { return gCurrent; }

// The newest renderer becomes the current one. Every run holds at least one quad, so a batch
// cannot need more runs than the reserved kMaxBatchQuads.
Renderer::Renderer() {
    vertices_.resize(kMaxBatchQuads * 4);
    runs_.reserve(kMaxBatchQuads);
    passes_.resize(kPassReserve);
    gCurrent = this;
}

// A renderer replaced as current by a later one must not clear the pointer to its successor.
Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
}

const View& Renderer::view() const { return view_ ? *view_ : View::shared(); }

// ---------------------------------------------------------------------------------------------
// Passes

Renderer::Pass* Renderer::openPass(Texture* target) {
    // Batched quads belong to the pass below, whose state is still applied at this point.
    flush();
    // depth_ counts the open passes, so passes_[depth_] is the next free slot. Slots are reused,
    // which is why leftovers such as clips are reset by hand below.
    if (depth_ == passes_.size()) passes_.emplace_back();
    Pass& p = passes_[depth_];
    p.target = target;
    p.framebuffer = 0;
    p.scissors.clear();
    p.directClip.reset();
    if (target) {
        // Failing before depth_ rises leaves the stack as it was.
        if (!openTargetPass(target, p)) return nullptr;
        p.viewport = {0, 0, p.width, p.height};
        p.canvas = Rect(0.f, 0.f, float(p.width), float(p.height));
        p.usesView = false;
    } else {
        const View& v = view();
        Size frame = windowPixels(v);
        // The size is filled in before openTargetPass() so the backend can judge it or refuse an
        // empty one.
        p.width = int(frame.width);
        p.height = int(frame.height);
        p.viewport = v.drawnViewport();
        p.canvas = v.drawnArea();
        p.usesView = true;
        if (!openTargetPass(nullptr, p)) return nullptr;
    }
    ++depth_;
    applyPass(p);
    applyScissor(std::nullopt);
    return &p;
}

// Flushes while the closing pass is still on top, then puts back the viewport and clip of the pass
// below, which opening this one had replaced.
void Renderer::closePass() {
    if (depth_ == 0) return;
    flush();
    --depth_;
    if (Pass* below = currentPass()) {
        applyPass(*below);
        reapplyScissor();
    }
}

void Renderer::beginFrame() {
    gCurrent = this;
    if (inFrame_) {
        logWarning("renderer: a frame began before the last one ended");
        endFrame();
    }
    stats_ = {};
    inFrame_ = true;
    // On failure inFrame_ stays true, so the matching endFrame() still runs as usual; the flag
    // keeps the error from being logged again every frame.
    if (!openPass(nullptr)) {
        if (!warnedNoWindow_) logError("renderer: the window cannot be drawn to (no size)");
        warnedNoWindow_ = true;
        return;
    }
    clearTarget(clearColor_);
}

void Renderer::endFrame() {
    if (!inFrame_) return;
    flush();
    // One open pass is the window's own; more than that means a beginTarget() was never matched.
    if (depth_ > 1)
        logWarning("renderer: %zu render target(s) left open at the end of a frame", depth_ - 1);
    while (depth_ > 0) closePass();
    inFrame_ = false;
    // Copied only after the passes are closed, so draw calls from their last flushes are counted.
    lastFrame_ = stats_;
    submitFrame();
}

bool Renderer::beginTarget(Texture* target) {
    if (!target || !target->isRenderTarget()) {
        logError("renderer: %s is not a render target",
                 target ? target->debugName().c_str() : "null");
        return false;
    }
    // The whole stack is searched, not just its top, because a target further down is still being
    // drawn to.
    for (size_t i = 0; i < depth_; ++i) {
        if (passes_[i].target == target) {
            logError("renderer: render target %s is already being drawn to",
                     target->debugName().c_str());
            return false;
        }
    }
    if (!openPass(target)) {
        logError("renderer: cannot draw into render target %s", target->debugName().c_str());
        // openPass flushed and left the pass below untouched; restore its state on the GPU.
        if (Pass* below = currentPass()) {
            applyPass(*below);
            reapplyScissor();
        }
        return false;
    }
    return true;
}

void Renderer::endTarget() {
    const Pass* p = currentPass();
    // The window's pass has no target, so a stray endTarget() cannot close it.
    if (!p || !p->target) {
        logError("renderer: endTarget() without a matching beginTarget()");
        return;
    }
    closePass();
}

void Renderer::drawNode(Node& node) {
    if (!currentPass()) {
        logError("renderer: drawNode() outside a frame or render target");
        return;
    }
    DrawState root;
    node.visit(*this, root);
}

void Renderer::clear(Color4F color) {
    if (!currentPass()) return;
    // Quads batched earlier must be drawn before the clear, or they would appear on top of it.
    flush();
    // The clip is lifted so that the clear covers the whole target, then restored.
    applyScissor(std::nullopt);
    clearTarget(color);
    reapplyScissor();
}

// ---------------------------------------------------------------------------------------------
// Batching

void Renderer::drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) {
    // Copies the quads into the batch, splitting them where it fills up. With 10 slots left and 25
    // quads coming, 10 are copied, the batch is flushed, and the other 15 start a new run at slot
    // 0.
    if (count == 0 || !quads || !currentPass()) return;
    TextureBinding binding = bindingFor(texture);
    // A binding name of 0 means the texture cannot be drawn, so its quads are dropped.
    if (binding.name == 0) return;
    const bool premultiply = texture && texture->hasPremultipliedAlpha();
    const bool flipV = texture && texture->isBottomRowFirst();

    while (count > 0) {
        // Runs lie back to back in the buffer, so the end of the last one is the number of slots
        // in use.
        size_t used = runs_.empty() ? 0 : runs_.back().firstQuad + runs_.back().quadCount;
        if (used == kMaxBatchQuads) {
            flush();
            used = 0;
        }
        size_t n = std::min(count, kMaxBatchQuads - used);
        // Only the last run can grow, which keeps the drawing order; a change of texture, shader
        // or blend starts another.
        if (runs_.empty() || runs_.back().texture != binding.name ||
            runs_.back().shader != binding.shader || !(runs_.back().blend == blend)) {
            runs_.push_back({binding.name, blend, binding.shader, uint32_t(used), 0});
        }
        Vertex* out = &vertices_[used * 4];
        std::memcpy(static_cast<void*>(out), quads, n * sizeof(Quad));
        // Colours and coordinates are adjusted in the batch's copy, leaving the caller's quads
        // untouched. Full alpha would not change a colour, so such vertices skip the
        // multiplication.
        if (premultiply || flipV) {
            for (size_t i = 0; i < n * 4; ++i) {
                Vertex& v = out[i];
                if (premultiply && v.color.a != 255) {
                    v.color.r = mul255(v.color.r, v.color.a);
                    v.color.g = mul255(v.color.g, v.color.a);
                    v.color.b = mul255(v.color.b, v.color.a);
                }
                if (flipV) v.v = 1.f - v.v;
            }
        }
        runs_.back().quadCount += uint32_t(n);
        stats_.quads += uint32_t(n);
        quads += n;
        count -= n;
    }
}

// Does nothing on an empty batch, so callers need not check first. Each run counts as one draw
// call.
void Renderer::flush() {
    if (runs_.empty()) return;
    size_t quadCount = runs_.back().firstQuad + runs_.back().quadCount;
    drawRuns(vertices_.data(), quadCount, runs_.data(), runs_.size());
    stats_.drawCalls += uint32_t(runs_.size());
    stats_.flushes += 1;
    runs_.clear();
}

// ---------------------------------------------------------------------------------------------
// Scissor

std::optional<PixelRect> Renderer::toPixels(const Pass& p, const Rect& points) const {
    return p.usesView ? view().scissorPixels(points) : roundedPixels(points);
}

void Renderer::reapplyScissor() {
    const Pass* p = currentPass();
    if (!p) return;
    std::optional<Rect> clip = scissorRect();
    applyScissor(clip ? toPixels(*p, *clip) : std::nullopt);
}

// Sets a clip that replaces the scissor stack rather than intersecting with it; null removes it
// and the stack applies again. Negative sizes become zero.
void Renderer::setClipRect(const Rect* worldRect) {
    Pass* p = currentPass();
    if (!p) {
        if (worldRect) logError("renderer: setClipRect() outside a frame or render target");
        return;
    }
    flush();
    if (worldRect)
        p->directClip = Rect(worldRect->origin, Size(std::max(0.f, worldRect->size.width),
                                                     std::max(0.f, worldRect->size.height)));
    else p->directClip.reset();
    reapplyScissor();
}

void Renderer::pushScissor(const Rect& worldPoints) {
    Pass* p = currentPass();
    if (!p) {
        logError("renderer: pushScissor() outside a frame or render target");
        return;
    }
    Rect r(worldPoints.origin,
           Size(std::max(0.f, worldPoints.size.width), std::max(0.f, worldPoints.size.height)));
    // Each entry is stored already cut to the one below, so the top alone is the effective clip: x
    // 0..100 followed by 50..150 stores 50..100.
    if (!p->scissors.empty()) r = r.intersection(p->scissors.back());
    flush();
    p->scissors.push_back(r);
    reapplyScissor();
}

void Renderer::popScissor() {
    Pass* p = currentPass();
    if (!p || p->scissors.empty()) {
        logError("renderer: popScissor() without a matching pushScissor()");
        return;
    }
    flush();
    p->scissors.pop_back();
    reapplyScissor();
}

size_t Renderer::scissorDepth() const {
    const Pass* p = currentPass();
    return p ? p->scissors.size() : 0;
}

std::optional<Rect> Renderer::scissorRect() const {
    const Pass* p = currentPass();
    if (!p) return std::nullopt;
    if (p->directClip) return p->directClip;
    if (p->scissors.empty()) return std::nullopt;
    return p->scissors.back();
}

std::optional<PixelRect> Renderer::scissorPixels() const {
    std::optional<Rect> clip = scissorRect();
    if (!clip) return std::nullopt;
    // A clip exists only when a pass is open, so currentPass() is not null here.
    return toPixels(*currentPass(), *clip);
}

// ---------------------------------------------------------------------------------------------
// Read-back

std::optional<Image> Renderer::readPixels(const PixelRect& rect) {
    bool opened = false;
    if (!currentPass()) {
        // Outside a frame: read what the window holds.
        if (!openPass(nullptr)) return std::nullopt;
        opened = true;
    }
    // Quads still in the batch must reach the target before it is read.
    flush();
    const Pass& p = *currentPass();
    // The rectangle is cut to the target, so the image may be smaller than asked: x -10 with width
    // 50 yields columns 0..39.
    int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    int x1 = std::min(p.width, rect.x + rect.width), y1 = std::min(p.height, rect.y + rect.height);
    std::optional<Image> result;
    if (x1 > x0 && y1 > y0) {
        Image image;
        image.width = x1 - x0;
        image.height = y1 - y0;
        image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
        if (readTarget({x0, y0, image.width, image.height}, image.pixels.data())) {
            // The target stores the bottom row first; images keep the top row first.
            size_t stride = size_t(image.width) * 4;
            std::vector<uint8_t> row(stride);
            // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 trade places,
            // and row 2 stays.
            for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
                uint8_t* a = image.pixels.data() + size_t(top) * stride;
                uint8_t* b = image.pixels.data() + size_t(bottom) * stride;
                std::memcpy(row.data(), a, stride);
                std::memcpy(a, b, stride);
                std::memcpy(b, row.data(), stride);
            }
            result = std::move(image);
        }
    } else {
        logError("renderer: read-back rectangle %dx%d at (%d,%d) lies outside the %dx%d target",
                 rect.width, rect.height, rect.x, rect.y, p.width, p.height);
    }
    // Closes only a pass opened here; a caller's own pass stays open.
    if (opened) closePass();
    return result;
}

std::optional<Image> Renderer::readPixels() {
    const Pass* p = currentPass();
    if (p) return readPixels(PixelRect{0, 0, p->width, p->height});
    Size frame = windowPixels(view());
    return readPixels(PixelRect{0, 0, int(frame.width), int(frame.height)});
}

// On success the target's pass is left open with the scene drawn or batched, and the caller must
// call endTarget(). A null result leaves nothing to close.
RefPtr<Texture> Renderer::beginScreenCapture(Node* scene) {
    if (!scene) return nullptr;
    const View& v = view();
    Size frame = windowPixels(v);
    int w = int(frame.width), h = int(frame.height);
    if (w <= 0 || h <= 0) {
        logError("renderer: cannot capture the screen before the window has a size");
        return nullptr;
    }
    RefPtr<Texture> target = Texture::createRenderTarget(w, h, false, "screen");
    if (!target || !beginTarget(target.get())) return nullptr;
    // The capture shows the canvas the way the window does, not one point per pixel.
    Pass& p = *currentPass();
    p.viewport = v.drawnViewport();
    p.canvas = v.drawnArea();
    p.usesView = true;
    // beginTarget() has already applied the pass with its one-to-one canvas, so the changed fields
    // take effect only when applied again.
    applyPass(p);
    clearTarget(clearColor_);
    drawNode(*scene);
    return target;
}

std::optional<Image> Renderer::captureScreen(Node* scene) {
    RefPtr<Texture> target = beginScreenCapture(scene);
    if (!target) return std::nullopt;
    // Must come before endTarget(), since readPixels() reads whichever pass is on top.
    std::optional<Image> image = readPixels();
    endTarget();
    return image;
}

RefPtr<Texture> Renderer::captureScreenTexture(Node* scene) {
    RefPtr<Texture> target = beginScreenCapture(scene);
    if (target) endTarget();  // draws what is batched into it
    return target;
}

}  // namespace glint
