// The renderer of headless runs without GL: the same batching and statistics as the GL backend
// (so draw-call counts can be checked anywhere), no pixels.
#include "glint/log.h"
#include "glint/renderer.h"

#include <cstring>

namespace glint {
namespace {

// Gives each texture a name of its own for the run keys, as a GL texture name would.
struct NullTextureResource final : TextureResource {
    explicit NullTextureResource(uint32_t n) : name(n) {}
    uint32_t name;
};

class NullRenderer final : public Renderer {
  public:
    const char* backendName() const override { return "null"; }
    bool prepareTexture(const Texture* texture) override {
        return texture && bindingFor(texture).name != 0;
    }

  protected:
    TextureBinding bindingFor(const Texture* texture) override {
        if (!texture) return {kWhite, ShaderKind::Textured};
        auto* res = dynamic_cast<NullTextureResource*>(texture->gpuResource());
        if (!res) {
            auto fresh = std::make_unique<NullTextureResource>(nextName_++);
            res = fresh.get();
            texture->setGpuResource(std::move(fresh));
        }
        ShaderKind shader = ShaderKind::Textured;
        if (texture->pixelFormat() == PixelFormat::A8)
            shader = texture->hasPremultipliedAlpha() ? ShaderKind::AlphaMask
                                                      : ShaderKind::AlphaMaskStraight;
        return {res->name, shader};
    }
    void drawRuns(const Vertex*, size_t, const Run*, size_t) override {}
    void applyPass(const Pass&) override {}
    void applyScissor(const std::optional<PixelRect>&) override {}
    void clearTarget(Color4F) override {}
    bool openTargetPass(Texture* target, Pass& pass) override {
        if (target) {
            pass.width = target->pixelsWide();
            pass.height = target->pixelsHigh();
        }
        return pass.width > 0 && pass.height > 0;
    }
    bool readTarget(const PixelRect& rect, uint8_t* rgba) override {
        std::memset(rgba, 0, size_t(rect.width) * size_t(rect.height) * 4);
        return true;
    }

  private:
    static constexpr uint32_t kWhite = 1;
    uint32_t nextName_ = 2;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace glint
