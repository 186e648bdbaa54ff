// Cost of screen geometry, scrolling and scene changes.
//
//   build/bin/framework_widgets_bench
//   Placement            one kx_pos, one kx_pos_mm with offsets and one kx_view_rt_relate, the
//                        calls every screen makes per placed node
//   ScrollFlickFrame/<n> one frame of a decelerating scroll view holding n children (not the
//                        first of the flick); allocs/frame = heap allocations per frame, and
//                        idle/frame = those of a frame of an empty scene (what the engine's own
//                        frame costs), so the scroll view's share is the difference
//   ScrollDragMove/<n>   one finger move over a scroll view holding n buttons (each button
//                        checks the 30-point rule)
//   PushPopRoundTrip     push a page, let it come on, pop back, let the page below come on
#include <benchmark/benchmark.h>

#include <string>

#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/log.h"
#include "glint/sprite.h"
#include "glint/view.h"
#include "heap_counter.h"
#include "kexovo.h"

namespace {

void quiet(const std::string&) {}

void setUp() {
    glint::Director::instance().reset();
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    kx_set_platform_log_writer(quiet);
    glint::View::shared().setFrameSize(glint::Size(1080, 1920));
    glint::View::shared().setDesignResolution(glint::Size(768, 1280),
                                              glint::ResolutionPolicy::NoBorder);
    kx_init();
    __kx_geometry_reset();
    kx_content_size_pos_init();
}

template <const char* Name>
KXScene* page() {
    glint::Layer* layer = glint::Layer::create();
    KXScene* scene = KXScene::create(Name, layer, &page<Name>);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    return scene;
}
constexpr char kBottom[] = "PageBottom";
constexpr char kTop[] = "PageTop";

// A running page with a vertical scroll view over n children.
KXScrollView* scrollScene(int n, glint::HeadlessRunner& runner, bool buttons) {
    KXScene* scene = page<kBottom>();
    glint::Director::instance().runWithScene(scene);
    KXScrollView* view = KXScrollView::create(glint::Size(720, 1024));
    view->setPosition(glint::Point(24, 128));
    view->setContentSize(glint::Size(720, 40.f * float(n) + 1024.f));
    view->setDirection(kKXScrollViewDirectionVertical);
    scene->getSceneLayer()->addChild(view);
    glint::RefPtr<glint::Texture> texture = glint::Texture::create(64, 64, "bench");
    for (int i = 0; i < n; ++i) {
        glint::Node* child;
        if (buttons) {
            glint::Sprite* images[3];
            for (glint::Sprite*& image : images) image = glint::Sprite::createWithTexture(texture);
            KXMenu* menu = glint::createNode<KXMenu>();
            menu->addChild(
                KXMenuItemSprite::create(images[0], images[1], images[2], nullptr, nullptr));
            child = menu;
        } else {
            child = glint::Sprite::createWithTexture(texture);
        }
        child->setPosition(glint::Point(360, 40.f * float(i)));
        view->addChild(child);
    }
    runner.runFrames(2);
    return view;
}

void Placement(benchmark::State& state) {
    setUp();
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kx_pos(100 + x, 500));
        benchmark::DoNotOptimize(kx_pos_mm(10, -20));
        benchmark::DoNotOptimize(kx_view_rt_relate(-5, -5));
        x += 0.5;
    }
}
BENCHMARK(Placement);

// Heap allocations of one frame of an empty running scene.
double idleFrameAllocations(glint::HeadlessRunner& runner) {
    glint::Director::instance().runWithScene(glint::Scene::create());
    runner.runFrames(2);
    const size_t before = heap_counter::allocations();
    runner.runFrames(10);
    const double perFrame = double(heap_counter::allocations() - before) / 10.0;
    setUp();
    return perFrame;
}

void ScrollFlickFrame(benchmark::State& state) {
    setUp();
    glint::HeadlessRunner runner;
    const double idle = idleFrameAllocations(runner);
    KXScrollView* view = scrollScene(int(state.range(0)), runner, false);
    size_t allocs = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh flick far from both ends.
        view->setContentOffset(glint::Point(0, -20.f * float(state.range(0))));
        runner.touchDown(0, glint::Point(384, 600));
        runner.touchMove(0, glint::Point(384, 640));
        runner.touchUp(0, glint::Point(384, 640));
        runner.runFrame();  // the first frame of a flick sets its timer up; measure a steady one
        state.ResumeTiming();
        const size_t before = heap_counter::allocations();
        runner.runFrame();
        allocs += heap_counter::allocations() - before;
        state.PauseTiming();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["idle/frame"] = idle;
    glint::Director::instance().reset();
}
BENCHMARK(ScrollFlickFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void ScrollDragMove(benchmark::State& state) {
    setUp();
    glint::HeadlessRunner runner;
    scrollScene(int(state.range(0)), runner, true);
    runner.touchDown(0, glint::Point(360, 600));
    float y = 600;
    for (auto _ : state) {
        y = y >= 1000 ? 600 : y + 1;
        runner.touchMove(0, glint::Point(360, y));
    }
    runner.touchUp(0, glint::Point(360, y));
    glint::Director::instance().reset();
}
BENCHMARK(ScrollDragMove)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void PushPopRoundTrip(benchmark::State& state) {
    setUp();
    glint::HeadlessRunner runner;
    glint::Director::instance().runWithScene(page<kBottom>());
    runner.runFrame();
    for (auto _ : state) {
        kx_push_scene_from_normal(page<kTop>());
        runner.runFrame();
        kx_pop_scene();
        runner.runFrame();
    }
    glint::Director::instance().reset();
}
BENCHMARK(PushPopRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
