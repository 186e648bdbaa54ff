/*
 * Keeps a picture's pixels in a chosen format, together with a map of where it is opaque or clear.
 * Pixels come in through setPixels, or from a stored source that is run when pixelData finds them
 * released. Both paths convert with premultiplied alpha, and both can fill the map that isOpaque
 * and visiblePart answer from. Two counters let users notice change: version_ for pixels and
 * sampling, opacityVersion_ for the map. Render targets have no pixels here, so their opacity is
 * declared through setOpaqueContent.
 */
#include "glint/texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "glint/log.h"

namespace glint {
namespace {

PixelFormat gDefaultFormat = PixelFormat::RGBA8888;
// One counter for all textures, so a version never repeats even when a texture is freed and
// another takes its address.
uint64_t gVersion = 0;

bool sizeOk(int w, int h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

}  // namespace

PixelFormat Texture::defaultPixelFormat() { return gDefaultFormat; }
void Texture::setDefaultPixelFormat(PixelFormat format) { gDefaultFormat = format; }

Texture* Texture::create(int pixelsWide, int pixelsHigh, std::string debugName) {
    return autoreleased(new Texture(pixelsWide, pixelsHigh, std::move(debugName)));
}

Texture* Texture::createWithImage(const Image& image, std::string debugName) {
    return createWithImage(image, gDefaultFormat, std::move(debugName));
}

// Negative sides count as zero in the byte check, since cast straight to size_t they would become
// huge. A zero or negative size therefore passes here and is refused by setPixels, which tests the
// range.
Texture* Texture::createWithImage(const Image& image, PixelFormat format, std::string debugName) {
    if (image.pixels.size() <
        size_t(std::max(0, image.width)) * size_t(std::max(0, image.height)) * 4) {
        logError("texture %s: the image holds fewer pixels than its size", debugName.c_str());
        return nullptr;
    }
    return createWithPixels(image.pixels.data(), image.width, image.height, format,
                            std::move(debugName));
}

Texture* Texture::createWithPixels(const uint8_t* rgba, int w, int h, PixelFormat format,
                                   std::string debugName) {
    auto* t = new Texture(0, 0, std::move(debugName));
    // The format has to be set before setPixels, because both the conversion and the opacity map
    // depend on it.
    t->format_ = format;
    if (!rgba || !t->setPixels(rgba, w, h)) {
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

// Nothing is decoded here: the texture starts out as released, so the first pixelData call runs
// the source. Until then its opacity map is empty, and restorePixels fills it on that first run.
Texture* Texture::createWithPixelSource(int w, int h, PixelFormat format,
                                        std::function<std::optional<Image>()> source,
                                        std::string debugName) {
    if (!sizeOk(w, h) || !source) {
        logError("texture %s: %s", debugName.c_str(),
                 source ? "size out of range" : "no pixel source");
        return nullptr;
    }
    auto* t = new Texture(w, h, std::move(debugName));
    t->format_ = format;
    t->source_ = std::move(source);
    t->released_ = true;
    return autoreleased(t);
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh, bool depthStencil,
                                     std::string debugName) {
    if (!sizeOk(pixelsWide, pixelsHigh)) {
        logError("render target %s: size %dx%d is out of range", debugName.c_str(), pixelsWide,
                 pixelsHigh);
        return nullptr;
    }
    Texture* t = new Texture(pixelsWide, pixelsHigh,
                             debugName.empty() ? "render target" : std::move(debugName));
    t->renderTarget_ = true;
    t->depthStencil_ = depthStencil;
    return autoreleased(t);
}

Texture::Texture(int pixelsWide, int pixelsHigh, std::string debugName)
    : width_(pixelsWide < 0 ? 0 : pixelsWide),
      height_(pixelsHigh < 0 ? 0 : pixelsHigh),
      version_(++gVersion),
      name_(std::move(debugName)) {}

Texture::~Texture() = default;

// The size is tested before anything changes, so a refused call leaves the old picture in place.
// The buffer must hold w * h * 4 bytes; a null pointer is the caller's to rule out, as
// createWithPixels does.
bool Texture::setPixels(const uint8_t* rgba, int w, int h) {
    if (!sizeOk(w, h)) {
        logError("texture %s: size %dx%d is out of range", name_.c_str(), w, h);
        return false;
    }
    // A format without alpha shows the picture opaque, so its colours stay as they are.
    pixels_ = convertFromRGBA8(rgba, size_t(w) * size_t(h), format_, /*premultiply=*/true);
    released_ = false;
    width_ = w;
    height_ = h;
    premultiplied_ = true;
    version_ = ++gVersion;
    // This comes after the new width and height are stored, since mapOpacity sizes its map by
    // them. It reads the RGBA input, not the converted pixels.
    mapOpacity(rgba);
    return true;
}

// Raising opacityVersion_ tells holders of earlier answers, such as a sprite, to ask again.
void Texture::mapOpacity(const uint8_t* rgba) const {
    opacity_ = pixelFormatHasAlpha(format_) ? OpacityMap::fromRGBA(rgba, width_, height_)
                                            : OpacityMap::opaque(width_, height_);
    ++opacityVersion_;
}

bool Texture::isOpaque(const Rect& r) const {
    // Bilinear sampling near an edge of the rectangle reads the pixel beyond it.
    const int x0 = std::max(0, int(std::floor(r.minX())) - 1);
    // Example for one axis: a span from 10.5 to 20 is widened to pixels 9 up to but not including
    // 21, then cut to the texture.
    const int y0 = std::max(0, int(std::floor(r.minY())) - 1);
    const int x1 = std::min(width_, int(std::ceil(r.maxX())) + 1);
    const int y1 = std::min(height_, int(std::ceil(r.maxY())) + 1);
    return opacity_.isOpaque(x0, y0, x1, y1);
}

// Returns false when the map can't give a box, leaving part untouched. Returns true with a
// zero-sized part when nothing in r shows. Otherwise part is the visible box, grown by a pixel on
// each side and cut to r: a box from 4 to 8 becomes 3 to 9.
bool Texture::visiblePart(const Rect& r, Rect& part) const {
    const int x0 = std::max(0, int(std::floor(r.minX()))),
              y0 = std::max(0, int(std::floor(r.minY())));
    const int x1 = std::min(width_, int(std::ceil(r.maxX())));
    const int y1 = std::min(height_, int(std::ceil(r.maxY())));
    int box[4];
    if (!opacity_.visibleBox(x0, y0, x1, y1, box)) return false;
    if (box[0] == box[2]) {
        part = Rect(r.origin, Size(0, 0));
        return true;
    }
    // Bilinear sampling reaches one pixel beyond what shows.
    const Rect grown(float(box[0] - 1), float(box[1] - 1), float(box[2] - box[0] + 2),
                     float(box[3] - box[1] + 2));
    part = grown.intersection(r);
    return true;
}

// Ignored for ordinary textures, whose map is derived from their pixels. Passing false puts back a
// default map in place of the opaque one.
void Texture::setOpaqueContent(bool opaque) {
    if (!renderTarget_) return;
    opacity_ = opaque ? OpacityMap::opaque(width_, height_) : OpacityMap();
    ++opacityVersion_;
}

const std::vector<uint8_t>& Texture::pixelData() const {
    if (released_) restorePixels();
    return pixels_;
}

void Texture::releasePixels() const {
    // Without a source the pixels could not be made again, so they are kept.
    if (!source_ || renderTarget_ || pixels_.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

// The flag drops before the source runs, so a source that fails is not run again on each pixelData
// call; the pixels then stay empty. The version is left alone, because the picture is meant to be
// the same one as before.
void Texture::restorePixels() const {
    released_ = false;
    std::optional<Image> image = source_();
    if (!image || image->width != width_ || image->height != height_ ||
        image->pixels.size() < size_t(width_) * size_t(height_) * 4) {
        logError("texture %s: its pixels cannot be made again", name_.c_str());
        return;
    }
    // As setPixels made them.
    pixels_ = convertFromRGBA8(image->pixels.data(), size_t(width_) * size_t(height_), format_,
                               /*premultiply=*/true);
    // Made for the first time (a texture made with its source alone).
    if (opacity_.empty()) mapOpacity(image->pixels.data());
}

bool Texture::updateWithImage(const Image& image) {
    if (renderTarget_) {
        logError("texture %s: a render target has no pixels to replace", name_.c_str());
        return false;
    }
    if (image.pixels.size() <
        size_t(std::max(0, image.width)) * size_t(std::max(0, image.height)) * 4) {
        logError("texture %s: the image holds fewer pixels than its size", name_.c_str());
        return false;
    }
    // The source makes the old picture, and would bring it back after a later releasePixels.
    source_ = nullptr;
    return setPixels(image.pixels.data(), image.width, image.height);
}

// Released pixels are restored first. If there are none, as with a render target, the returned
// image is left at its defaults.
Image Texture::toImage() const {
    Image image;
    const std::vector<uint8_t>& pixels = pixelData();
    if (pixels.empty()) return image;
    image.width = width_;
    image.height = height_;
    image.pixels = convertToRGBA8(pixels.data(), size_t(width_) * size_t(height_), format_);
    return image;
}

void Texture::setSmooth(bool smooth) {
    if (smooth == smooth_) return;
    smooth_ = smooth;
    // Sampling changes how the texture looks, so the version moves although the pixels don't.
    // Recorded draws that carry the version then no longer match.
    version_ = ++gVersion;
}

}  // namespace glint
