// Cost of the sprite-sheet registry, the state sprite and the scissor stack.
//
//   build/bin/framework_sheets_layers_bench
//   RegisterPack        kx_reg_plist of the eight sheets of the asset pack (frame names only),
//                       as at every start-up
//   LoadPack            loading all eight sheets: textures, engine frames, layout frames, points
//   PointOf             one kx_point_of lookup of a layout name of the loaded pack
//   SpriteStep/<n>      one frame's update of n animated KXSprites (4 frames of 0.1 s each);
//                       allocs/frame = heap allocations per frame (none once running)
//   ScissorPushPop      one nested push and pop pair on the scissor stack (no renderer)
//   ParticleClone       one kx_particle_clone of a cached description of the pack (ptx.plist,
//                       shown on every cleared cell)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "KXPositionsOfPlist.h"
#include "KXScissorStack.h"
#include "KXSprite.h"
#include "glint/autorelease_pool.h"
#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/sprite_frame_cache.h"
#include "glint/texture.h"
#include "heap_counter.h"
#include "kx_log.h"
#include "kx_particle_cache.h"

namespace {

void quiet(const std::string&) {}

void useAssets() {
    static bool done = false;
    if (done) return;
    glint::FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    kx_set_platform_log_writer(quiet);
    done = true;
}

// Calls fn with the two patterns that name the pack's eight sheets, after emptying the registry.
void wholePack(void (*fn)(const char*, int, int)) {
    __kx_plist_registry_reset();
    fn("%d.plist", 1, 4);
    fn("map%d.plist", 1, 4);
}

void RegisterPack(benchmark::State& state) {
    useAssets();
    for (auto _ : state) wholePack(kx_reg_plist);
    benchmark::DoNotOptimize(kx_get_plist_for_png("p11-10.png1"));
}
BENCHMARK(RegisterPack)->Unit(benchmark::kMillisecond);

void LoadPack(benchmark::State& state) {
    useAssets();
    for (auto _ : state) wholePack(kx_add_plist);
    state.counters["frames"] = double(glint::SpriteFrameCache::shared().count());
}
BENCHMARK(LoadPack)->Unit(benchmark::kMillisecond);

void PointOf(benchmark::State& state) {
    useAssets();
    wholePack(kx_add_plist);
    std::vector<std::string> names;
    for (const std::string& name : glint::SpriteFrameCache::shared().frameNames())
        if (name.back() == '1') names.push_back(name);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kx_point_of(names[i].c_str()));
        if (++i == names.size()) i = 0;
    }
    state.counters["names"] = double(names.size());
}
BENCHMARK(PointOf);

void SpriteStep(benchmark::State& state) {
    glint::RefPtr<glint::Texture> texture = glint::Texture::create(256, 64, "bench");
    std::vector<glint::RefPtr<glint::SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(glint::SpriteFrame::create(texture, glint::Rect(i * 64.f, 0, 64, 64)));
    std::vector<glint::RefPtr<KXSprite>> sprites;
    for (int n = 0; n < state.range(0); ++n) {
        KXSprite* s = KXSprite::kxcreate(__FILE__, __LINE__);
        s->setPosition(1, 1);
        for (int i = 0; i < 4; ++i)
            s->__addState2(nullptr, 0, "x.png", "run", frames[i], 0.1f, nullptr, nullptr);
        s->update(0.013f * float(n % 30));  // not all in step
        sprites.push_back(s);
    }
    const size_t before = heap_counter::allocations();
    uint64_t updates = 0;
    for (auto _ : state) {
        for (auto& s : sprites) s->update(1.f / 60.f);
        ++updates;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        double(heap_counter::allocations() - before) / double(updates ? updates : 1));
}
BENCHMARK(SpriteStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ScissorPushPop(benchmark::State& state) {
    KXScissorStack* stack = KXScissorStack::shareKXScissorStack();
    stack->push(nullptr, 0, 0, 768, 1280);
    for (auto _ : state) {
        stack->push(nullptr, 24, 0, 720, 1280);
        benchmark::DoNotOptimize(stack->top());
        stack->pop();
    }
    stack->pop();
}
BENCHMARK(ScissorPushPop);

void ParticleClone(benchmark::State& state) {
    useAssets();
    kx_particle_add("ptx.plist");
    glint::AutoreleasePool pool;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kx_particle_clone("ptx.plist"));
        pool.drain();
    }
}
BENCHMARK(ParticleClone);

}  // namespace

BENCHMARK_MAIN();
