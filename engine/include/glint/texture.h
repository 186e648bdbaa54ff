// Glint texture: an image that sprites, labels and particles show.
//
// Depends on: ref.h, geometry.h, image.h (the value type only), pixel_format.h.
//
// Design decisions:
// - A texture holds its pixels in memory, converted to its pixel format. A renderer makes its
//   GPU copy from them when the texture is first drawn, and again when the pixels change
//   (version()) or a new GL context draws it. Textures are independent of any renderer:
//   headless runs without GL, tools and tests use the same objects, and a lost GL context can
//   be rebuilt.
// - A texture that knows how to make its pixels again (a pixel source: the texture cache's
//   textures decode their file again) lets them go once a renderer holds its copy, so a sheet
//   on the screen is in memory once (the driver's copy) instead of twice. Whatever reads them
//   later — another renderer, a new GL context, toImage() — gets them made again, the same
//   pixels. Textures without a source (pictures made in memory: captures, generated images)
//   keep theirs; render targets have none.
// - Pixels made from images are premultiplied by their alpha; such textures blend with
//   BlendFunc::premultiplied(), which sprites pick by themselves.
// - The default pixel format applies to textures made from images without an explicit format:
//   RGBA8888 unless the application sets another.
// - Render targets have no pixels in memory: they live on the GPU, stored bottom row first
//   (the way GL framebuffers are), which renderers undo when they sample them.
// - A texture knows which of its pixels are fully opaque (an OpacityMap made with its pixels,
//   kept when they go), so what shows an opaque part of it can be drawn without blending. A
//   render target is taken as transparent unless whoever draws it says it is opaque.
// - A texture may be made with its size and pixel source alone: its pixels are made the first
//   time something reads them (a renderer drawing it, a capture), so tools that never draw
//   never decode.
// - Texture coordinates have their origin at the top-left of the image, y downwards, in pixels
//   (the way image files and sprite-sheet rectangles count). One point is one pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glint/geometry.h"
#include "glint/image.h"
#include "glint/opacity_map.h"
#include "glint/pixel_format.h"
#include "glint/ref.h"

namespace glint {

// What a renderer attaches to a texture (its GPU copy); destroyed with the texture.
class TextureResource {
  public:
    virtual ~TextureResource() = default;
};

// An image a sprite can show.
class Texture : public Ref {
  public:
    // The format textures made from images get unless told otherwise.
    static PixelFormat defaultPixelFormat();
    // Sets that format (the framework asks for RGBA4444 at start-up).
    static void setDefaultPixelFormat(PixelFormat format);

    // A texture of the given pixel size with nothing to draw (a headless stand-in).
    static Texture* create(int pixelsWide, int pixelsHigh, std::string debugName = {});
    // The pixels of `image` in the default format, premultiplied; null (logged) for an empty
    // or oversized image.
    static Texture* createWithImage(const Image& image, std::string debugName = {});
    // The same in an explicit format.
    static Texture* createWithImage(const Image& image, PixelFormat format,
                                    std::string debugName = {});
    // Straight-alpha 8-bit RGBA pixels, `w` x `h`, rows top first; null (logged) when empty.
    static Texture* createWithPixels(const uint8_t* rgba, int w, int h, PixelFormat format,
                                     std::string debugName = {});
    // A `w` x `h` texture in `format` whose pixels `source` makes the first time they are read
    // (it must make an image of that size); null (logged) for a size out of range or no source.
    static Texture* createWithPixelSource(int w, int h, PixelFormat format,
                                          std::function<std::optional<Image>()> source,
                                          std::string debugName = {});
    // A texture renderers draw into (Renderer::beginTarget): RGBA8888, premultiplied,
    // transparent until drawn; null (logged) for a size outside 1..kMaxImageSide.
    static Texture* createRenderTarget(int pixelsWide, int pixelsHigh, bool depthStencil = false,
                                       std::string debugName = {});

    Texture(int pixelsWide, int pixelsHigh, std::string debugName = {});
    ~Texture() override;

    // Replaces the pixels (and the size) with those of `image`, in this texture's format; false
    // (logged) for an empty or oversized image and for render targets.
    bool updateWithImage(const Image& image);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in points (equal to pixels).
    Size contentSize() const { return Size(float(width_), float(height_)); }
    // Whether colour channels are already multiplied by alpha (true for textures the engine
    // makes itself).
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    // Name for diagnostics (usually the file it came from).
    const std::string& debugName() const { return name_; }

    // How the pixels are stored.
    PixelFormat pixelFormat() const { return format_; }
    // The stored pixels (pixelsWide() * pixelsHigh() * bytesPerPixel(format), rows top first),
    // made again first when they were let go; empty for stand-ins and render targets (and when
    // released pixels cannot be made again, logged).
    const std::vector<uint8_t>& pixelData() const;
    // The stored pixels expanded back to an 8-bit RGBA image (premultiplied as stored); empty
    // when there are none.
    Image toImage() const;
    // Changes whenever the pixels or the sampling change; renderers re-upload on a change.
    uint64_t version() const { return version_; }
    // Bilinear (true, the default) or nearest-pixel sampling.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth_; }

    // Whether renderers draw into this texture.
    bool isRenderTarget() const { return renderTarget_; }
    // Whether row 0 of the stored pixels is the bottom one (render targets).
    bool isBottomRowFirst() const { return renderTarget_; }
    // Whether a render target was asked for depth and stencil buffers.
    bool wantsDepthStencil() const { return depthStencil_; }

    // ---- opacity

    // Whether every pixel a quad showing `pixels` (a rectangle of this texture, in pixels, top
    // row first) can sample is fully opaque: the rectangle and the pixels around it that
    // bilinear sampling reaches, within the texture. False while the pixels were never made.
    bool isOpaque(const Rect& pixels) const;
    // The part of `pixels` (a rectangle of this texture, top row first) a quad showing it
    // needs: its pixels that are not fully clear and those beyond them that sampling reaches,
    // within the rectangle; an empty rectangle when nothing of it shows. False while the pixels
    // were never made (then all of it is needed).
    bool visiblePart(const Rect& pixels, Rect& part) const;
    // Changes whenever what isOpaque() answers may have changed (pixels made or replaced).
    uint64_t opacityVersion() const { return opacityVersion_; }
    // Bytes the opacity map holds (for memory reports).
    size_t opacityMapBytes() const { return opacity_.byteSize(); }
    // For render targets: whether what was drawn into it is opaque everywhere (a capture of
    // the screen is); false again when drawn into anew with transparency.
    void setOpaqueContent(bool opaque);

    // ---- pixels that can be made again

    // What makes the pixels again: the straight-alpha image they were made from (null: the
    // pixels are kept). Replacing the pixels (updateWithImage) forgets the source.
    using PixelSource = std::function<std::optional<Image>()>;
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    // Lets the stored pixels go when a source can make them again (renderers call it once their
    // copy is made); size, format and version stay.
    void releasePixels() const;
    // Whether the pixels are out of memory now, to be made again when read.
    bool pixelsReleased() const { return released_; }

    // ---- for renderers: the GPU copy, replaced by whichever renderer draws the texture
    TextureResource* gpuResource() const { return gpu_.get(); }
    void setGpuResource(std::unique_ptr<TextureResource> resource) const {
        gpu_ = std::move(resource);
    }

  private:
    bool setPixels(const uint8_t* rgba, int w, int h);
    void restorePixels() const;
    void mapOpacity(const uint8_t* rgba) const;

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = true;
    bool smooth_ = true;
    bool renderTarget_ = false;
    bool depthStencil_ = false;
    PixelFormat format_ = PixelFormat::RGBA8888;
    uint64_t version_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    mutable OpacityMap opacity_;
    mutable uint64_t opacityVersion_ = 0;
    PixelSource source_;
    std::string name_;
    mutable std::unique_ptr<TextureResource> gpu_;
};

}  // namespace glint
