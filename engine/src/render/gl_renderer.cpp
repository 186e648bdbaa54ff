// The batched OpenGL backend: a few vertex buffers that flushes take turns to fill, one static
// index buffer of quads, three small shader programs, and a cache of the GL state it set last so
// that a run only changes what differs from the run before.
#include "gl_api.h"
#include "glint/log.h"
#include "glint/renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace glint {
namespace {

// Fixed attribute slots that init binds into each program before linking, so the one vertex layout
// drawRuns sets up serves all three programs.
constexpr GLuint kPositionAttrib = 0, kColorAttrib = 1, kTexCoordAttrib = 2;

// Position takes 8 bytes, the colour 4 and the texture coordinates 8, matching the three
// VertexAttribPointer calls in drawRuns.
static_assert(sizeof(Vertex) == 20, "the vertex layout below assumes packed 20-byte vertices");
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));

// u_projection packs the scale in xy and the offset in zw, as applyPass computes them. compile
// puts the #version line in front of this text.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Indexed by ShaderKind.
const char* kFragmentShaders[] = {
    R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)",
    R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a; }
)",
    R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a); }
)",
    R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)",
};
constexpr size_t kShaderCount = sizeof(kFragmentShaders) / sizeof(kFragmentShaders[0]);

struct UploadFormat {
    GLenum format, type;
};

// ES 2 takes the same value for a texture's internal format and its client format, so upload
// passes format twice, and type tells the packed 16-bit layouts apart from 8-bit channels.
UploadFormat uploadFormat(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return {GL_RGBA, GL_UNSIGNED_BYTE};
        case PixelFormat::RGB888: return {GL_RGB, GL_UNSIGNED_BYTE};
        case PixelFormat::RGBA4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGB5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case PixelFormat::RGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::A8: return {GL_ALPHA, GL_UNSIGNED_BYTE};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

struct GLTextureResource;

// What textures' GPU copies need from the renderer; outlives it when textures do, so that a
// texture destroyed later knows its GL names died with the renderer.
struct GLDevice {
    gl::Api gl;
    bool alive = true;
    std::unordered_set<GLTextureResource*> resources;
    const Texture* cachedTexture = nullptr;  // the renderer's last binding lookup
};

// One texture's GL names, handed to the Texture through setGpuResource. It shares ownership of the
// device, while the device points back with raw pointers, so no ownership cycle forms.
struct GLTextureResource final : TextureResource {
    GLTextureResource(std::shared_ptr<GLDevice> d, const Texture* t)
        : device(std::move(d)), texture(t) {
        device->resources.insert(this);
    }
    ~GLTextureResource() override {
        // While the renderer lives this calls GL, so a texture must be destroyed with that context
        // current.
        release();
        device->resources.erase(this);
        // Without this a new Texture allocated at the same address with the same version could
        // match the cache and be drawn with a deleted GL name.
        if (device->cachedTexture == texture) device->cachedTexture = nullptr;
    }
    // Frees the names that exist and zeroes them, so a repeated call deletes nothing twice. Once
    // the renderer has gone it returns at once, since there may no longer be a context behind the
    // function table.
    void release() {
        if (!device->alive) return;
        if (framebuffer) device->gl.DeleteFramebuffers(1, &framebuffer);
        if (depthStencil) device->gl.DeleteRenderbuffers(1, &depthStencil);
        if (name) device->gl.DeleteTextures(1, &name);
        name = framebuffer = depthStencil = 0;
    }

    std::shared_ptr<GLDevice> device;
    const Texture* texture;
    GLuint name = 0;
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    uint64_t version = 0;  // of the pixels uploaded
    bool failed = false;   // this version cannot be uploaded (logged once)
};

class GLRenderer final : public Renderer {
  public:
    // device_ is declared before gl and so is initialised first; gl must bind through device_,
    // because the parameter has been moved from by then.
    explicit GLRenderer(std::shared_ptr<GLDevice> device)
        : device_(std::move(device)), gl(device_->gl) {}
    ~GLRenderer() override;

    bool init(std::string* error);
    const char* backendName() const override { return "opengl"; }
    std::string description() const override { return description_; }
    bool prepareTexture(const Texture* texture) override {
        return texture && bindingFor(texture).name != 0;
    }
    void finish() override {
        flush();
        gl.Finish();
    }
    // Without a swap of buffers (an offscreen surface) nothing else hands the frame to the
    // driver, which would keep every frame's commands queued until the next read-back.
    void submitFrame() override { gl.Flush(); }

  protected:
    TextureBinding bindingFor(const Texture* texture) override;
    void drawRuns(const Vertex* vertices, size_t quadCount, const Run* runs,
                  size_t runCount) override;
    void applyPass(const Pass& pass) override;
    void applyScissor(const std::optional<PixelRect>& pixels) override;
    void clearTarget(Color4F color) override;
    bool openTargetPass(Texture* target, Pass& pass) override;
    bool readTarget(const PixelRect& rect, uint8_t* rgba) override;

  private:
    GLuint compile(GLenum type, const char* source, std::string* error);
    // Filtering and edge clamping of the bound texture (NPOT textures on ES 2 must clamp).
    void setSampling(bool smooth) {
        // The minification filter must be one without mipmaps: only level 0 is uploaded, and GL's
        // default filter would leave the texture incomplete.
        GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Forgets errors left by earlier calls, so the check after a call reports that call.
    void clearErrors() {
        // GetError returns one flag per call, so it is drained in a loop; the limit of 16 ends the
        // loop when the driver keeps reporting an error, as it can with no current context.
        for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {}
    }
    bool upload(const Texture* texture, GLTextureResource& res);
    GLTextureResource* resourceFor(const Texture* texture);
    void resetStateCache();

    std::shared_ptr<GLDevice> device_;
    const gl::Api& gl;
    std::string description_;
    bool es_ = true;
    GLint maxTextureSize_ = 2048;
    GLuint windowFramebuffer_ = 0;
    GLuint programs_[kShaderCount] = {};
    GLint projectionUniform_[kShaderCount] = {};
    uint64_t projectionSet_[kShaderCount] = {};  // which projection each program holds
    uint64_t projection_ = 1;                    // bumped whenever the pass changes
    float projectionValue_[4] = {1, 1, 0, 0};
    GLuint indexBuffer_ = 0, whiteTexture_ = 0;

    // Vertex stores. Flushes take turns through them, so that where the GPU still reads the one
    // filled last, filling the next need not wait for it. A store is specified once at the size
    // the largest flush so far needed (doubling, up to a whole batch) and afterwards only the
    // bytes a flush uses are copied into it: re-specifying a store makes the driver allocate and
    // clear a new one, on software GL in fresh pages, every time.
    struct VertexStore {
        GLuint name = 0;
        size_t capacity = 0;  // bytes
    };
    static constexpr size_t kVertexStores = 3;
    static constexpr size_t kFirstStoreBytes = 16 * 1024;
    VertexStore vertexStores_[kVertexStores];
    size_t nextStore_ = 0;
    // Binds the next store with the vertices of `quadCount` quads in it.
    void fillNextStore(const Vertex* vertices, size_t quadCount);

    // GL state as last set; ~0 means unknown.
    GLuint boundProgram_ = ~0u, boundTexture_ = ~0u;
    BlendFunc blend_{~0u, ~0u};
    bool blending_ = true;

    // The last binding looked up, for device_->cachedTexture (cleared when that texture dies).
    uint64_t cachedVersion_ = 0;
    TextureBinding cachedBinding_;
};

// ---------------------------------------------------------------------------------------------
// Set-up and tear-down

GLuint GLRenderer::compile(GLenum type, const char* source, std::string* error) {
    // The #version directive must come before all other code, so the header is the first of the
    // two strings. Desktop GLSL 1.20 does not need the precision qualifiers, so the defines turn
    // them into nothing.
    std::string header =
        es_ ? "#version 100\n" : "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    // GLSL ES gives fragment shaders no default precision for float, so an unqualified float would
    // not compile.
    if (es_ && type == GL_FRAGMENT_SHADER) header += "precision mediump float;\n";
    const char* parts[] = {header.c_str(), source};
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLRenderer::init(std::string* error) {
    auto text = [&](GLenum what) {
        const GLubyte* t = gl.GetString(what);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    std::string version = text(GL_VERSION);
    if (version.empty()) {
        if (error) *error = "no current GL context";
        return false;
    }
    es_ = version.rfind("OpenGL ES", 0) == 0;
    description_ = version + " (" + text(GL_RENDERER) + ")";
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    GLint fb = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    windowFramebuffer_ = GLuint(fb);

    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    for (size_t i = 0; i < kShaderCount; ++i) {
        GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShaders[i], error);
        if (!fs) {
            gl.DeleteShader(vs);
            return false;
        }
        GLuint p = gl.CreateProgram();
        gl.AttachShader(p, vs);
        gl.AttachShader(p, fs);
        gl.BindAttribLocation(p, kPositionAttrib, "a_position");
        gl.BindAttribLocation(p, kColorAttrib, "a_color");
        gl.BindAttribLocation(p, kTexCoordAttrib, "a_texCoord");
        gl.LinkProgram(p);
        gl.DeleteShader(fs);
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetProgramInfoLog(p, sizeof log - 1, nullptr, log);
            if (error) *error = std::string("shader program does not link: ") + log;
            gl.DeleteProgram(p);
            gl.DeleteShader(vs);
            return false;
        }
        programs_[i] = p;
        projectionUniform_[i] = gl.GetUniformLocation(p, "u_projection");
        gl.UseProgram(p);
        gl.Uniform1i(gl.GetUniformLocation(p, "u_texture"), 0);
    }
    gl.DeleteShader(vs);

    // Every batch uses the same index pattern, so one buffer of kMaxBatchQuads quads serves all.
    std::vector<GLushort> indices(kMaxBatchQuads * 6);
    for (size_t q = 0; q < kMaxBatchQuads; ++q) {
        GLushort base = GLushort(q * 4);
        // bl-br-tl and br-tr-tl, in the vertex order of Quad.
        const GLushort pattern[6] = {0, 1, 2, 1, 3, 2};
        for (int k = 0; k < 6; ++k) indices[q * 6 + size_t(k)] = GLushort(base + pattern[k]);
    }
    gl.GenBuffers(1, &indexBuffer_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                  indices.data(), GL_STATIC_DRAW);
    for (VertexStore& store : vertexStores_) gl.GenBuffers(1, &store.name);

    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &whiteTexture_);
    gl.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

GLRenderer::~GLRenderer() {
    // The context is still current (it must outlive the renderer): free every GL name now, and
    // tell textures that outlive us that theirs are gone.
    for (GLTextureResource* r : device_->resources) r->release();
    for (GLuint p : programs_)
        if (p) gl.DeleteProgram(p);
    for (VertexStore& store : vertexStores_)
        if (store.name) gl.DeleteBuffers(1, &store.name);
    if (indexBuffer_) gl.DeleteBuffers(1, &indexBuffer_);
    if (whiteTexture_) gl.DeleteTextures(1, &whiteTexture_);
    device_->alive = false;
}

// Marks the program, texture and blend as unknown so the next run sets them again. The projection
// is left out because it is stored in the programs and tracked by projectionSet_.
void GLRenderer::resetStateCache() {
    boundProgram_ = boundTexture_ = ~0u;
    blend_ = {~0u, ~0u};
}

// ---------------------------------------------------------------------------------------------
// Textures

GLTextureResource* GLRenderer::resourceFor(const Texture* texture) {
    auto* res = dynamic_cast<GLTextureResource*>(texture->gpuResource());
    if (res && res->device == device_) return res;
    // First use, or the copy belongs to a renderer that has gone: start afresh.
    auto fresh = std::make_unique<GLTextureResource>(device_, texture);
    res = fresh.get();
    texture->setGpuResource(std::move(fresh));
    return res;
}

// Sends the whole image to the GPU. The size and pixel checks come before any GL call, so when
// they refuse, an existing GL texture is left as it was.
bool GLRenderer::upload(const Texture* texture, GLTextureResource& res) {
    const std::string& name = texture->debugName();
    int w = texture->pixelsWide(), h = texture->pixelsHigh();
    const std::vector<uint8_t>& pixels = texture->pixelData();
    if (w <= 0 || h <= 0 || pixels.empty()) {
        logWarning("renderer: texture %s has no pixels to draw", name.c_str());
        return false;
    }
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        logError("renderer: texture %s is %dx%d, larger than this GPU's %d", name.c_str(), w, h,
                 int(maxTextureSize_));
        return false;
    }
    if (pixels.size() < size_t(w) * size_t(h) * size_t(bytesPerPixel(texture->pixelFormat()))) {
        logError("renderer: texture %s holds fewer pixels than its size", name.c_str());
        return false;
    }
    if (res.name) flush();  // the batch may still sample the texture's old pixels
    else gl.GenTextures(1, &res.name);
    // Bound after the flush, since drawRuns binds the textures of its runs. Recording the name
    // keeps the cache in step with this direct bind.
    gl.BindTexture(GL_TEXTURE_2D, res.name);
    boundTexture_ = res.name;
    setSampling(texture->isSmooth());
    // Rows are packed without padding: a 3 pixel wide RGB888 row is 9 bytes, where GL's default
    // alignment of 4 would expect 12.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    clearErrors();
    UploadFormat f = uploadFormat(texture->pixelFormat());
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(f.format), w, h, 0, f.format, f.type, pixels.data());
    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        logError("renderer: GL error %u uploading texture %s (%dx%d %s)", unsigned(e), name.c_str(),
                 w, h, pixelFormatName(texture->pixelFormat()));
        return false;
    }
    stats_.textureUploads += 1;
    // The driver holds the pixels now; a texture that can make them again lets its own go.
    texture->releasePixels();
    return true;
}

// Turns a texture into the GL name and shader a run needs, creating or refreshing the GPU copy
// when versions differ. This is no plain query: through upload it can flush the current batch.
Renderer::TextureBinding GLRenderer::bindingFor(const Texture* texture) {
    if (!texture) return {whiteTexture_, ShaderKind::Textured};
    // Sprites of one sheet follow each other; skip the lookup while the texture repeats.
    if (texture == device_->cachedTexture && texture->version() == cachedVersion_)
        return cachedBinding_;

    GLTextureResource* res = resourceFor(texture);
    TextureBinding binding;
    if (texture->isRenderTarget()) {
        binding.name = res->name;  // 0 until something was drawn into it: nothing to show
    } else if (res->version != texture->version() || !res->name) {
        if (res->failed && res->version == texture->version()) return {};
        res->version = texture->version();
        res->failed = !upload(texture, *res);
        if (res->failed) return {};
        binding.name = res->name;
    } else {
        binding.name = res->name;
    }
    // An A8 texture samples as (0, 0, 0, a), so the mask shaders take their colour from the
    // vertex. Opaque red at coverage 0.5 becomes (0.5, 0, 0, 0.5) with AlphaMask and (1, 0, 0,
    // 0.5) with AlphaMaskStraight.
    if (texture->pixelFormat() == PixelFormat::A8)
        binding.shader = texture->hasPremultipliedAlpha() ? ShaderKind::AlphaMask
                                                          : ShaderKind::AlphaMaskStraight;
    if (binding.name) {
        device_->cachedTexture = texture;
        cachedVersion_ = texture->version();
        cachedBinding_ = binding;
    }
    return binding;
}

// ---------------------------------------------------------------------------------------------
// Passes and drawing

bool GLRenderer::openTargetPass(Texture* target, Pass& pass) {
    // The code below binds textures without recording them, so the cached state is dropped first
    // and the next run sets it all again.
    resetStateCache();
    if (!target) {
        pass.framebuffer = windowFramebuffer_;
        return pass.width > 0 && pass.height > 0;
    }
    int w = target->pixelsWide(), h = target->pixelsHigh();
    if (w <= 0 || h <= 0 || w > maxTextureSize_ || h > maxTextureSize_) {
        logError("renderer: render target %s of %dx%d pixels is not possible here (limit %d)",
                 target->debugName().c_str(), w, h, int(maxTextureSize_));
        return false;
    }
    GLTextureResource* res = resourceFor(target);
    if (!res->framebuffer) {
        // A target that failed once is refused without another attempt or message while this
        // resource lives.
        if (res->failed) return false;
        res->failed = true;  // until proven otherwise
        gl.GenTextures(1, &res->name);
        gl.BindTexture(GL_TEXTURE_2D, res->name);
        setSampling(target->isSmooth());
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.GenFramebuffers(1, &res->framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, res->framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, res->name, 0);
        clearErrors();
        if (target->wantsDepthStencil()) {
            // GL_DEPTH24_STENCIL8 (ES 3, OES_packed_depth_stencil) attached as both buffers.
            constexpr GLenum kDepth24Stencil8 = 0x88F0;
            gl.GenRenderbuffers(1, &res->depthStencil);
            gl.BindRenderbuffer(GL_RENDERBUFFER, res->depthStencil);
            gl.RenderbufferStorage(GL_RENDERBUFFER, kDepth24Stencil8, w, h);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       res->depthStencil);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       res->depthStencil);
            // The status is tested first; if it is already bad GetError is not called, and
            // clearErrors below drops what is left so the final check judges the colour target
            // alone.
            if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
                gl.GetError() != GL_NO_ERROR) {
                // Nothing the engine draws needs them; the colour target alone still works.
                logWarning("renderer: render target %s gets no depth and stencil buffers here",
                           target->debugName().c_str());
                gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
                gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           0);
                gl.DeleteRenderbuffers(1, &res->depthStencil);
                res->depthStencil = 0;
                clearErrors();
            }
        }
        GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        GLenum err = gl.GetError();
        if (status != GL_FRAMEBUFFER_COMPLETE || err != GL_NO_ERROR) {
            logError("renderer: render target %s is incomplete (status 0x%x, error %u)",
                     target->debugName().c_str(), unsigned(status), unsigned(err));
            // Deletes the names but leaves failed set, so the next call stops at the early return.
            res->release();
            return false;
        }
        res->failed = false;
        // A new texture holds undefined pixels; a render target starts transparent.
        gl.Disable(GL_SCISSOR_TEST);
        gl.ClearColor(0, 0, 0, 0);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        // The binding cache may know this texture by its old (absent) name.
        device_->cachedTexture = nullptr;
    }
    pass.framebuffer = res->framebuffer;
    pass.width = w;
    pass.height = h;
    return true;
}

void GLRenderer::applyPass(const Pass& pass) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
    gl.Viewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    // Points of the canvas to clip space: x' = x * sx + ox.
    float cw = pass.canvas.size.width > 0 ? pass.canvas.size.width : 1.f;
    float ch = pass.canvas.size.height > 0 ? pass.canvas.size.height : 1.f;
    projectionValue_[0] = 2.f / cw;
    projectionValue_[1] = 2.f / ch;
    projectionValue_[2] = -1.f - pass.canvas.origin.x * 2.f / cw;
    projectionValue_[3] = -1.f - pass.canvas.origin.y * 2.f / ch;
    ++projection_;
    gl.Enable(GL_BLEND);
    blending_ = true;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    blend_ = {~0u, ~0u};
}

void GLRenderer::applyScissor(const std::optional<PixelRect>& r) {
    if (!r) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(r->x, r->y, r->width, r->height);
}

void GLRenderer::clearTarget(Color4F c) {
    gl.ClearColor(c.r, c.g, c.b, c.a);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::fillNextStore(const Vertex* vertices, size_t quadCount) {
    VertexStore& store = vertexStores_[nextStore_];
    nextStore_ = (nextStore_ + 1) % kVertexStores;
    gl.BindBuffer(GL_ARRAY_BUFFER, store.name);
    const size_t bytes = quadCount * sizeof(Quad);
    if (bytes > store.capacity) {
        size_t capacity = std::max(store.capacity, kFirstStoreBytes);
        while (capacity < bytes) capacity *= 2;
        capacity = std::min(capacity, kMaxBatchQuads * sizeof(Quad));
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
        store.capacity = capacity;
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices);
}

void GLRenderer::drawRuns(const Vertex* vertices, size_t quadCount, const Run* runs,
                          size_t runCount) {
    fillNextStore(vertices, quadCount);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(kPositionAttrib);
    gl.EnableVertexAttribArray(kColorAttrib);
    gl.EnableVertexAttribArray(kTexCoordAttrib);
    gl.VertexAttribPointer(kPositionAttrib, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    gl.VertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl.VertexAttribPointer(kTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl.ActiveTexture(GL_TEXTURE0);

    for (size_t i = 0; i < runCount; ++i) {
        const Run& r = runs[i];
        const ShaderKind kind =
            r.shader == ShaderKind::Textured && r.untinted ? ShaderKind::Plain : r.shader;
        size_t shader = size_t(kind);
        if (programs_[shader] != boundProgram_) {
            boundProgram_ = programs_[shader];
            gl.UseProgram(boundProgram_);
        }
        if (projectionSet_[shader] != projection_) {
            projectionSet_[shader] = projection_;
            gl.Uniform4f(projectionUniform_[shader], projectionValue_[0], projectionValue_[1],
                         projectionValue_[2], projectionValue_[3]);
        }
        if (r.texture != boundTexture_) {
            boundTexture_ = r.texture;
            gl.BindTexture(GL_TEXTURE_2D, r.texture);
        }
        const bool blends = !(r.blend == BlendFunc::opaque());
        if (blends != blending_) {
            blending_ = blends;
            if (blends) gl.Enable(GL_BLEND);
            else gl.Disable(GL_BLEND);
        }
        if (blends && !(r.blend == blend_)) {
            blend_ = r.blend;
            // Alpha always composites "over", whatever the colour factors: a blend meant for
            // straight-alpha colour must not leave a window or a render target translucent.
            gl.BlendFuncSeparate(r.blend.src, r.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl.DrawElements(GL_TRIANGLES, GLsizei(r.quadCount * 6), GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(size_t(r.firstQuad) * 6 * sizeof(GLushort)));
    }
}

// Reads the framebuffer that is bound now, so quads must have been flushed and the wanted pass
// applied first. GL returns the bottom row first.
bool GLRenderer::readTarget(const PixelRect& r, uint8_t* rgba) {
    // An RGBA row is a multiple of 4 bytes, so this alignment adds no padding and rgba needs width
    // * height * 4 bytes.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        logError("renderer: GL error %u reading back %dx%d pixels", unsigned(e), r.width, r.height);
        return false;
    }
    return true;
}

}  // namespace

// The loader's context must be current here and when the renderer is destroyed. A failure in load
// or init returns null with the reason in error; after a failed init the renderer's destructor
// frees what had been created.
std::unique_ptr<Renderer> createGLRenderer(GLProcLoader loader, std::string* error) {
    auto device = std::make_shared<GLDevice>();
    if (!device->gl.load(loader, error)) return nullptr;
    auto r = std::make_unique<GLRenderer>(device);
    if (!r->init(error)) return nullptr;
    return r;
}

}  // namespace glint
