// Cost of drawing and of loading art.
//
//   build/bin/engine_render_bench
//   BM_Draw2000SpritesGL    a frame of 2,000 moving 64 x 64 sprites from one sheet drawn by the
//                           GL renderer into an offscreen surface, waiting for its pixels (Time:
//                           with llvmpipe here mostly the software rasteriser's threads; CPU: the
//                           main thread's share: scene graph, batching, submission)
//   BM_Draw2000SpritesNull  the same frame through the null renderer: scene graph plus batching
//   BM_LoadSheet2048        reading a 2048 x 2048 sheet of 200 frames (PNG decode, premultiply,
//                           RGBA4444 conversion, property list, frame registration)
//   BM_UploadSheet2048      sending that texture to the GL context
// Counters: draw_calls and quads per frame; allocs/frame heap allocations per frame in the
// steady state (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "glint/actions.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/heap.h"
#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/scene.h"
#include "glint/sprite.h"
#include "glint/sprite_frame_cache.h"
#include "glint/texture_cache.h"

namespace {

using namespace glint;

constexpr int kFrames = 200;     // frames of the big sheet
constexpr int kFrameSide = 128;  // 16 x 16 cells of 128 pixels fill 2048 x 2048

// A 2048 x 2048 sheet of 200 frames (some rotated) written once into a scratch directory.
struct BigSheet {
    std::string dir;
    BigSheet() {
        dir = (std::filesystem::temp_directory_path() / "glint-bench-sheet").string();
        std::filesystem::create_directories(dir);
        Image img(2048, 2048, Color4B{0, 0, 0, 0});
        std::string frames;
        for (int i = 0; i < kFrames; ++i) {
            int cx = (i % 16) * kFrameSide, cy = (i / 16) * kFrameSide;
            Color4B c{uint8_t(40 + i % 200), uint8_t(255 - i), uint8_t(i * 7), 255};
            for (int y = 4; y < kFrameSide - 4; ++y)
                for (int x = 4; x < kFrameSide - 4; ++x) img.setPixel(cx + x, cy + y, c);
            bool rotated = i % 5 == 0;
            frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                      std::to_string(cx + 4) + "," + std::to_string(cy + 4) +
                      "},{120,120}}</string>" +
                      "<key>offset</key><string>{0,0}</string><key>rotated</key>" +
                      (rotated ? "<true/>" : "<false/>") +
                      "<key>sourceSize</key><string>{128,128}</string></dict>";
        }
        savePngFile(img, dir + "/big.png");
        std::ofstream(dir + "/big.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            << "<key>frames</key><dict>" << frames << "</dict><key>metadata</key><dict>"
            << "<key>format</key><integer>2</integer><key>textureFileName</key>"
            << "<string>big.png</string></dict></dict></plist>";
    }
    ~BigSheet() { std::filesystem::remove_all(dir); }
};

BigSheet& bigSheet() {
    static BigSheet sheet;
    return sheet;
}

// The offscreen surface and renderers live for the whole run (one GL context per process).
struct Gpu {
    std::unique_ptr<OffscreenSurface> surface;
    std::unique_ptr<Renderer> gl;
    std::unique_ptr<Renderer> null = createNullRenderer();
    Gpu() {
        std::string error;
        surface = OffscreenSurface::create(768, 1280, &error);
        if (surface) gl = createGLRenderer(&OffscreenSurface::procAddress, &error);
        if (!gl) std::fprintf(stderr, "no GL: %s\n", error.c_str());
    }
};

Gpu& gpu() {
    static Gpu g;
    return g;
}

// 2,000 sprites of one 512 x 512 sheet (64 frames of 64 x 64) drifting over a colour layer.
Scene* spriteField(Texture* sheet) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{20, 24, 40, 255}), -1);
    for (int i = 0; i < 2000; ++i) {
        int f = i % 64;
        Sprite* s =
            Sprite::createWithTexture(sheet, Rect(float(f % 8 * 64), float(f / 8 * 64), 64, 64));
        s->setPosition(Point(float(i * 37 % 768), float(i * 91 % 1280)));
        s->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.f, Vec2(30, 20)), MoveBy::create(1.f, Vec2(-30, -20))})));
        scene->addChild(s, i % 3);
    }
    return scene;
}

void drawSprites(benchmark::State& state, Renderer* renderer) {
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    Director& director = Director::instance();
    director.reset();
    director.view().setFrameSize(Size(768, 1280));
    director.view().setDesignResolution(Size(768, 1280), ResolutionPolicy::NoBorder);
    director.setRenderContext(renderer);
    RefPtr<Texture> sheet = Texture::createWithImage(Image(512, 512, Color4B{200, 120, 60, 255}),
                                                     PixelFormat::RGBA4444, "bench sheet");
    director.runWithScene(spriteField(sheet.get()));
    for (int i = 0; i < 30; ++i) director.mainLoop(1.f / 60.f);  // warm up: uploads, buffers
    renderer->finish();

    size_t allocations = heap_counter::allocations();
    for (auto _ : state) {
        director.mainLoop(1.f / 60.f);
        // The time of a frame includes its pixels, not only handing the work to the driver.
        renderer->finish();
    }
    double frames = double(state.iterations());
    state.counters["allocs/frame"] = double(heap_counter::allocations() - allocations) / frames;
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    state.counters["quads"] = renderer->lastFrameStats().quads;
    director.reset();
}

void BM_Draw2000SpritesGL(benchmark::State& state) { drawSprites(state, gpu().gl.get()); }
void BM_Draw2000SpritesNull(benchmark::State& state) { drawSprites(state, gpu().null.get()); }

void BM_LoadSheet2048(benchmark::State& state) {
    BigSheet& sheet = bigSheet();
    Texture::setDefaultPixelFormat(PixelFormat::RGBA4444);
    for (auto _ : state) {
        bool ok = SpriteFrameCache::shared().addSpriteFramesWithFile(sheet.dir + "/big.plist");
        if (!ok) state.SkipWithError("the sheet did not load");
        state.PauseTiming();
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
        state.ResumeTiming();
    }
    Texture::setDefaultPixelFormat(PixelFormat::RGBA8888);
}

void BM_UploadSheet2048(benchmark::State& state) {
    Renderer* gl = gpu().gl.get();
    if (!gl) {
        state.SkipWithError("no GL");
        return;
    }
    std::optional<Image> image = loadPngFile(bigSheet().dir + "/big.png");
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Texture> texture = Texture::createWithImage(*image, PixelFormat::RGBA4444, "big");
        state.ResumeTiming();
        gl->prepareTexture(texture.get());
        gl->finish();
    }
}

void BM_DriverMemorySheet2048(benchmark::State& state) {
    Renderer* gl = gpu().gl.get();
    if (!gl) {
        state.SkipWithError("no GL");
        return;
    }
    const auto format = static_cast<PixelFormat>(state.range(0));
    constexpr int kTextures = 4;
    Image image(2048, 2048, Color4B{90, 160, 200, 255});
    for (auto _ : state) {
        std::vector<RefPtr<Texture>> textures;
        for (int i = 0; i < kTextures; ++i)
            textures.push_back(Texture::createWithImage(image, format, "big"));
        const double before = glint::processMemoryMB("VmRSS:");
        for (RefPtr<Texture>& t : textures) gl->prepareTexture(t.get());
        gl->finish();
        state.counters["driver_MB/texture"] =
            (glint::processMemoryMB("VmRSS:") - before) / kTextures;
        state.counters["ours_MB/texture"] = double(textures[0]->pixelData().size()) / (1 << 20);
    }
}

}  // namespace

BENCHMARK(BM_DriverMemorySheet2048)
    ->Arg(int(PixelFormat::RGBA8888))
    ->Arg(int(PixelFormat::RGBA4444))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000SpritesGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2000SpritesNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSheet2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadSheet2048)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
