// Frame cost of the engine core: 1,000 nodes running actions, with and without drawing, and the
// heap allocations a steady frame makes (counted by replacing the global operator new).
//
//   build/bin/engine_core_bench
//   ns_per_node  time of one frame divided by the number of animated nodes
//   allocs/frame heap allocations per frame once the scene is in its steady state
#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include "glint/actions.h"
#include "glint/director.h"
#include "glint/sprite.h"

namespace {

using namespace glint;

constexpr float kDt = 1.f / 60.f;

// Takes every quad and does nothing with it, so drawing costs what the scene graph costs.
class SinkContext : public RenderContext {
  public:
    void drawQuads(const Texture*, BlendFunc, const Quad* quads, size_t count) override {
        for (size_t i = 0; i < count; ++i) sum_ += quads[i].tr.pos.x;
        benchmark::DoNotOptimize(sum_);
    }

  private:
    float sum_ = 0.f;
};

enum class Load { Forever, Restarting };

// A scene of `n` sprites. Forever: each runs two endless loops (move/rotate and fade/scale); a
// quarter also have a per-frame update and another quarter a timer.
// Restarting: each runs a short sequence that starts a fresh one when it ends, the way the
// game's pieces get new moves all the time.
Scene* buildScene(int n, Load load, Texture* texture) {
    Scene* scene = Scene::create();
    Node* field = Node::create();
    scene->addChild(field);
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(texture, Rect(float(i % 8) * 16.f, 0, 16, 16));
        s->setPosition(float(i % 40) * 19.f, float(i / 40) * 25.f);
        field->addChild(s, i % 5);
        float d = 0.3f + float(i % 7) * 0.1f;
        if (load == Load::Forever) {
            s->runAction(RepeatForever::create(Sequence::create(
                {Spawn::create({MoveBy::create(d, Vec2(30, 10)), RotateBy::create(d, 45.f)}),
                 MoveBy::create(d, Vec2(-30, -10))})));
            s->runAction(RepeatForever::create(
                Sequence::create({FadeTo::create(d, 100), ScaleTo::create(d, 1.3f),
                                  FadeTo::create(d, 255), ScaleTo::create(d, 1.f)})));
            // Some per-frame updates and timers too, so the scheduler's steady state shows.
            if (i % 4 == 0) s->scheduleUpdate();
            if (i % 4 == 1)
                s->schedule(
                    ScheduleKey::named("tick"), [](float) {}, 0.25f);
        } else {
            std::function<void(Node*)> again = [d](Node* node) {
                node->runAction(Sequence::create(
                    {MoveBy::create(d, Vec2(5, 0)), MoveBy::create(d, Vec2(-5, 0)),
                     CallWithNode::create([d](Node* m) {
                         m->runAction(Sequence::create(
                             {MoveBy::create(d, Vec2(0, 5)), MoveBy::create(d, Vec2(0, -5))}));
                     })}));
            };
            again(s);
            s->schedule(
                ScheduleKey::named("again"), [s, again](float) { again(s); }, d * 3.f);
        }
    }
    return scene;
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop(kDt);
}

void frameBench(benchmark::State& state, Load load, bool draw) {
    const int nodes = int(state.range(0));
    Director& director = Director::instance();
    director.reset();
    SinkContext sink;
    RefPtr<Texture> texture = Texture::create(128, 16, "bench");
    director.runWithScene(buildScene(nodes, load, texture.get()));
    if (draw) director.setRenderContext(&sink);
    runFrames(240);  // past every first allocation: caches, pools and vectors have grown

    size_t before = heap_counter::allocations();
    for (auto _ : state) director.mainLoop(kDt);
    size_t allocations = heap_counter::allocations() - before;

    state.counters["ns_per_node"] =
        benchmark::Counter(double(state.iterations()) * nodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    director.reset();
}

void BM_Frame_1000NodesForeverActions(benchmark::State& state) {
    frameBench(state, Load::Forever, false);
}
void BM_Frame_1000NodesForeverActionsDrawn(benchmark::State& state) {
    frameBench(state, Load::Forever, true);
}
void BM_Frame_1000NodesRestartingSequences(benchmark::State& state) {
    frameBench(state, Load::Restarting, false);
}

BENCHMARK(BM_Frame_1000NodesForeverActions)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000NodesForeverActionsDrawn)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_1000NodesRestartingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
