// Glint renderer: turns the quads the scene graph submits into as few draw calls as possible.
//
// Depends on: render_context.h (the quad seam), texture.h, view.h, image.h. The OpenGL backend
// loads its functions through the context's get-proc-address function and links no GL library.
//
// Index: targets and passes · batching · scissor · read-back · factories.
//
// Design decisions:
// - One batching path for everything: sprites, colour layers, labels and particles all call
//   drawQuads(). Consecutive quads that share a texture, a blend function and a shader form one
//   run, and each run is one draw call. Vertices are kept in a buffer sized at construction,
//   so drawing a frame allocates nothing once the first frame has warmed it up.
// - Vertex colours arrive as the node's colour and opacity; for a premultiplied texture the
//   renderer premultiplies them, so the two alpha conventions meet correctly in the blend. A run
//   whose vertices are all opaque white is drawn by a shader that leaves the colour out (the
//   same pixels, less work for a software rasteriser).
// - Untextured quads (null texture) are drawn with a built-in white texture and so batch with
//   each other like any texture.
// - Quads drawn with BlendFunc::opaque() (pictures without transparency, drawn fully opaque)
//   are drawn without blending when they are large enough for it to matter; smaller ones join
//   the blended run they fall into, so they cost no draw call of their own.
// - What is drawn goes to a pass: the screen (the view maps design points onto the window) or a
//   render target (one point is one pixel of the target). Passes nest; each has its own scissor
//   stack, so a clip pushed on the screen does not leak into a render texture drawn meanwhile.
// - Scissor rectangles are given in world points and turned into pixels by the view for the
//   screen, so clipping follows every resolution policy. Pushes intersect with the clip below.
// - Textures keep their pixels; the GL backend uploads them when first drawn and again when
//   their pixels change or a new context draws them. Render-target textures live on the GPU
//   and are stored bottom row first; the renderer flips their texture coordinates itself.
// - Main thread only; the GL context must be current whenever the renderer is used and must
//   outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glint/geometry.h"
#include "glint/image.h"
#include "glint/render_context.h"
#include "glint/texture.h"
#include "glint/view.h"

namespace glint {

class Node;

// A GL context's get-proc-address function (SDL_GL_GetProcAddress, eglGetProcAddress...).
using GLProcLoader = void* (*)(const char* name);

// What drawing cost, counted per frame.
struct RenderStats {
    uint32_t drawCalls = 0;       // draw calls issued (one per run)
    uint32_t quads = 0;           // quads drawn
    uint32_t flushes = 0;         // vertex buffer uploads
    uint32_t textureUploads = 0;  // textures sent to the GPU
    uint32_t opaqueQuads = 0;     // quads drawn without blending
    // Pixels the quads' boxes cover within their target and clip, summed over every pass: what
    // the rasteriser fills (over the window's pixels, the frame's overdraw).
    double coveredPixels = 0;
};

// How a run's fragments are coloured; chosen from the texture's format.
enum class ShaderKind : uint8_t {
    Textured,           // texture colour times vertex colour
    AlphaMask,          // A8 texture, premultiplied: vertex colour times the texture's alpha
    AlphaMaskStraight,  // A8 texture, straight alpha: vertex colour, alpha times the texture's
    Plain,              // texture colour as it is (a Textured run whose vertices are all white)
};

class Renderer : public RenderContext {
  public:
    // The largest number of quads kept before the batch is drawn (16-bit indices).
    static constexpr size_t kMaxBatchQuads = 8192;
    // The area in points below which an opaque quad is drawn in the blended run it falls into.
    static constexpr float kOwnRunArea = 64.f * 64.f;

    // The renderer that began the frame being drawn, else the last one created; null if none.
    static Renderer* current();

    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "opengl" or "null".
    virtual const char* backendName() const = 0;
    // The driver's description ("OpenGL ES 3.2 Mesa ..."), or the backend name.
    virtual std::string description() const { return backendName(); }

    // ------------------------------------------------------------------ frame (RenderContext)

    // Starts a screen pass: the viewport and projection come from `view`, the whole window is
    // cleared to the clear colour, the frame's statistics start again.
    void beginFrame() override;
    // Draws what is batched and closes the screen pass (and any pass left open, with a warning).
    void endFrame() override;
    // Batches quads in world points; `texture` null means solid colour.
    void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads,
                   size_t count) override;

    // The view the screen pass uses (View::shared() unless set).
    void setView(const View* view) { view_ = view; }
    const View& view() const;
    // Colour the screen is cleared to at the start of a frame (opaque black by default).
    void setClearColor(Color4F color) { clearColor_ = color; }
    Color4F clearColor() const { return clearColor_; }
    // Clears the current pass's whole target (ignoring the scissor) to `color`.
    void clear(Color4F color);
    // Draws what is batched now.
    void flush();
    // Draws what is batched and waits until the GPU has finished every drawing so far (for
    // timing and tools; a frame never needs it).
    virtual void finish() { flush(); }

    // ------------------------------------------------------------------ render targets

    // Redirects drawing into `target` (a texture made with Texture::createRenderTarget) until
    // endTarget(); false (logged) when the target cannot be drawn into. A pass may be begun
    // outside beginFrame()/endFrame().
    bool beginTarget(Texture* target);
    // Redirects drawing into `target`, a render target of the window's size, with points mapped
    // onto it as the view maps them onto the window, and clears it to the clear colour: what is
    // drawn then is what the window would show. Ended with endTarget(); false (logged) when it
    // cannot be drawn into.
    bool beginScreenTarget(Texture* target);
    // Returns to the pass that was current before the matching beginTarget().
    void endTarget();
    // Whether the current pass shows the canvas as the window does (the screen, or a target
    // begun with beginScreenTarget()) and nothing was drawn in it since it was cleared: a picture
    // of the whole window drawn now replaces the clear colour and nothing else.
    bool atFreshScreen() const;
    // Draws `node` and its subtree into the current pass, as the director draws a scene.
    void drawNode(Node& node);
    // Number of passes open (0 outside a frame; 1 while drawing the screen).
    size_t passDepth() const { return depth_; }

    // ------------------------------------------------------------------ scissor

    // Limits drawing to `worldPoints` intersected with the current clip.
    void pushScissor(const Rect& worldPoints);
    // Restores the clip below; an unbalanced pop is logged and ignored.
    void popScissor();
    // The render context's clip hook: `worldRect` replaces the clip of the current pass until
    // it is called again with null, whatever the scissor stack holds; the stack takes over
    // again afterwards.
    void setClipRect(const Rect* worldRect) override;
    // Number of clips pushed in the current pass.
    size_t scissorDepth() const;
    // The clip in force in the current pass, in points; nullopt when drawing is not clipped.
    std::optional<Rect> scissorRect() const;
    // The clip in force, in pixels of the current target (what glScissor receives).
    std::optional<PixelRect> scissorPixels() const;

    // ------------------------------------------------------------------ read-back

    // The pixels of `rect` (pixels, bottom-left origin, clipped to the target) of the current
    // target as an RGBA image (row 0 at the top). Draws what is batched first. nullopt (logged)
    // when the rectangle misses the target.
    std::optional<Image> readPixels(const PixelRect& rect);
    // The whole current target; outside any pass, the window (the view's frame size).
    std::optional<Image> readPixels();
    // What the screen shows now, whatever happened to the window's buffers since the last
    // frame: the running scene drawn again into a target of the window's size and read back.
    // nullopt when there is no running scene or nothing to draw into.
    std::optional<Image> captureScreen(Node* scene);
    // The same picture kept as a render target of the window's size, never read back: for
    // showing it (a backdrop of the screen as it was), with no pixels in memory and no wait for
    // the GPU. Its picture lives in the GL context that drew it. Null (logged) when it cannot be
    // drawn.
    RefPtr<Texture> captureScreenTexture(Node* scene);

    // ------------------------------------------------------------------ textures

    // Creates the GPU copy of a texture now instead of when it is first drawn; false (logged)
    // when it cannot be made.
    virtual bool prepareTexture(const Texture* texture) = 0;

    // ------------------------------------------------------------------ statistics

    // Counters of the frame being drawn (since beginFrame).
    const RenderStats& stats() const { return stats_; }
    // Counters of the last finished frame.
    const RenderStats& lastFrameStats() const { return lastFrame_; }

  protected:
    Renderer();

    // A target being drawn to; the backend fills `framebuffer` and the size.
    struct Pass {
        const Texture* target = nullptr;  // null: the window
        uint32_t framebuffer = 0;
        int width = 0, height = 0;       // of the target, pixels
        PixelRect viewport;              // where the canvas lies on the target
        Rect canvas;                     // what the viewport shows, in points
        bool usesView = false;           // points map to pixels through the view
        std::vector<Rect> scissors;      // clips in points, innermost last
        std::optional<Rect> directClip;  // set through setClipRect(), wins over the stack
        bool drawnSinceClear = true;     // anything drawn since it was cleared to the clear colour
    };
    // A run of quads drawn with one call.
    struct Run {
        uint32_t texture;  // backend texture name
        BlendFunc blend;
        ShaderKind shader;
        uint32_t firstQuad;
        uint32_t quadCount;
        bool untinted = true;  // every vertex opaque white: the colour need not be applied
    };
    // How the backend draws a texture.
    struct TextureBinding {
        uint32_t name = 0;  // 0: the texture cannot be drawn (the quads are skipped)
        ShaderKind shader = ShaderKind::Textured;
    };

    // Hands the finished frame to the backend (after its last draw call); nothing by default.
    virtual void submitFrame() {}
    // Backend hooks. Vertices of `quadCount` quads start at `vertices`; runs index into them.
    virtual TextureBinding bindingFor(const Texture* texture) = 0;
    virtual void drawRuns(const Vertex* vertices, size_t quadCount, const Run* runs,
                          size_t runCount) = 0;
    // Makes `pass` the target of drawing: framebuffer, viewport, projection, scissor.
    virtual void applyPass(const Pass& pass) = 0;
    virtual void applyScissor(const std::optional<PixelRect>& pixels) = 0;
    virtual void clearTarget(Color4F color) = 0;
    // Gives `pass` the framebuffer of `target` (and its size); false when there is none.
    virtual bool openTargetPass(Texture* target, Pass& pass) = 0;
    // RGBA rows bottom first, as the target stores them.
    virtual bool readTarget(const PixelRect& rect, uint8_t* rgba) = 0;

    RenderStats stats_;

  private:
    // Adds what the quads cover to the frame's statistics.
    void countCoverage(const Quad* quads, size_t count);
    // The blend an opaque() draw of these quads gets: opaque(), or the blend of the run they
    // join when one of them is too small for a run of its own.
    BlendFunc opaqueRunBlend(const TextureBinding& binding, const Quad* quads, size_t count) const;
    // Opens a pass over the window (target null) or `target`; the pass is reused storage, so
    // opening and closing passes every frame allocates nothing.
    Pass* openPass(Texture* target);
    void closePass();
    Pass* currentPass() { return depth_ ? &passes_[depth_ - 1] : nullptr; }
    const Pass* currentPass() const { return depth_ ? &passes_[depth_ - 1] : nullptr; }
    void reapplyScissor();
    // A target of the window's size with `scene` drawn into it as the window shows it, left
    // open (the caller ends it); null (logged) when it cannot be drawn.
    RefPtr<Texture> beginScreenCapture(Node* scene);
    std::optional<PixelRect> toPixels(const Pass& pass, const Rect& points) const;

    const View* view_ = nullptr;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
    std::vector<Pass> passes_;  // passes_[0 .. depth_) are open
    size_t depth_ = 0;
    std::vector<Vertex> vertices_;  // kMaxBatchQuads * 4, reserved once
    std::vector<Run> runs_;         // reserved once
    RenderStats lastFrame_;
    bool inFrame_ = false;
    bool warnedNoWindow_ = false;
};

// A batched OpenGL (ES 2 subset) renderer on the context that is current; null and an error
// text when the context lacks what it needs or the shaders do not build.
std::unique_ptr<Renderer> createGLRenderer(GLProcLoader loader, std::string* error = nullptr);

// A renderer without GL for headless runs: batches and counts like the GL one, draws nothing,
// reads back transparent black.
std::unique_ptr<Renderer> createNullRenderer();

}  // namespace glint
