// Per-frame costs of text and particles on the main thread: a HUD label whose text changes
// every frame, wrapped bitmap-font layout, system-font rendering (Latin and Chinese), and
// particle systems updated and drawn the way the map and the board use them, and the finished
// systems of the board's effect pools waiting to be reset (ns/system per frame).
#include "glint/font_face.h"
#include "glint/label_bmfont.h"
#include "glint/particle_system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A monospaced font of printable ASCII, 19 pixels of advance, 36-pixel lines (like d-32).
std::shared_ptr<const glint::BMFont> asciiFont() {
    static std::shared_ptr<const glint::BMFont> font = [] {
        std::string fnt =
            "common lineHeight=36 base=29 scaleW=512 scaleH=512 pages=1\npage id=0 "
            "file=\"a.png\"\n";
        for (int c = 32; c < 127; ++c) {
            char line[160];
            std::snprintf(
                line, sizeof line,
                "char id=%d x=%d y=%d width=18 height=30 xoffset=0 yoffset=3 xadvance=19 page=0\n",
                c, (c % 16) * 20, (c / 16) * 32);
            fnt += line;
        }
        fnt += "kerning first=49 second=49 amount=-2\n";
        auto f = std::make_shared<glint::BMFont>();
        f->config = *glint::parseBMFont(fnt);
        f->pages.push_back(glint::Texture::create(512, 512, "a.png"));
        return f;
    }();
    return font;
}

// Sums what would be drawn, so drawing costs are measured without a GPU.
struct CountingContext : glint::RenderContext {
    size_t quads = 0;
    void drawQuads(const glint::Texture*, glint::BlendFunc, const glint::Quad* q,
                   size_t n) override {
        quads += n;
        if (n) benchmark::DoNotOptimize(q[n - 1].tr.pos.x);
    }
};

// The level clock: "%02d:%02d" set and drawn every frame.
void BM_HudLabelSetStringAndDraw(benchmark::State& state) {
    glint::RefPtr<glint::LabelBMFont> label =
        glint::LabelBMFont::createWithFont("00:00", asciiFont());
    label->setPosition(200, 1200);
    CountingContext ctx;
    char text[16];
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        std::snprintf(text, sizeof text, "%02d:%02d", (frame / 60) % 60, frame % 60);
        label->setString(text);
        label->visit(ctx, glint::DrawState());
    }
    benchmark::DoNotOptimize(ctx.quads);
}
BENCHMARK(BM_HudLabelSetStringAndDraw);

void BM_BMFontLayoutWrappedParagraph(benchmark::State& state) {
    std::string text;
    while (text.size() < 400) text += "Match three jewels of one colour to clear them. ";
    glint::BMFontLayout layout;
    glint::BMFontLayoutDef def{600.f, glint::TextHAlign::Center, {}};
    for (auto _ : state) {
        glint::layoutBMFontText(asciiFont()->config, text, def, layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BMFontLayoutWrappedParagraph);

// A system-font label's whole cost once its glyphs are cached: layout and rasterisation.
void BM_RenderTextLatin(benchmark::State& state) {
    glint::TextRenderDef def{"Arial", 60, {}, glint::TextHAlign::Center, glint::TextVAlign::Top};
    for (auto _ : state) benchmark::DoNotOptimize(glint::renderText("Loading...", def));
}
BENCHMARK(BM_RenderTextLatin)->Unit(benchmark::kMicrosecond);

void BM_RenderTextChineseWrapped(benchmark::State& state) {
    // "不能交错状态增加帧，如先加a状态，后加b状态" at 32 pixels in a 400-pixel box.
    const char* text =
        "\xe4\xb8\x8d\xe8\x83\xbd\xe4\xba\xa4\xe9\x94\x99\xe7\x8a\xb6\xe6\x80\x81\xe5\xa2\x9e\xe5"
        "\x8a\xa0"
        "\xe5\xb8\xa7\xef\xbc\x8c\xe5\xa6\x82\xe5\x85\x88\xe5\x8a\xa0"
        "a"
        "\xe7\x8a\xb6\xe6\x80\x81\xef\xbc\x8c"
        "\xe5\x90\x8e\xe5\x8a\xa0"
        "b"
        "\xe7\x8a\xb6\xe6\x80\x81";
    glint::TextRenderDef def{
        "Arial", 32, {400, 0}, glint::TextHAlign::Left, glint::TextVAlign::Top};
    for (auto _ : state) benchmark::DoNotOptimize(glint::renderText(text, def));
}
BENCHMARK(BM_RenderTextChineseWrapped)->Unit(benchmark::kMicrosecond);

// N button sparkles (lizi/menu: 8 particles, 0.6 s, restarted when done) updated and drawn:
// the map shows up to 105 of them.
void BM_SparklesFrame(benchmark::State& state) {
    glint::ParticleDef d;
    d.maxParticles = 8;
    d.duration = 0.6f;
    d.emissionRate = 8 / 0.6f;
    d.life = 0.6f, d.lifeVariance = 0.2f;
    d.gravityMode.speed = 10, d.gravityMode.speedVariance = 5;
    d.angleVariance = 180;
    d.startSize = 16, d.startSizeVariance = 4;
    d.sourcePositionVariance = {50, 25};
    d.startColor = {1, 1, 0.8f, 1}, d.endColor = {1, 0.9f, 0.5f, 0};
    std::vector<glint::RefPtr<glint::ParticleSystem>> systems;
    for (int i = 0; i < state.range(0); ++i)
        systems.push_back(glint::ParticleSystem::createWithDef(d));
    CountingContext ctx;
    for (auto _ : state) {
        for (auto& s : systems) {
            s->update(1.f / 60);
            if (s->simulation().isFinished()) s->resetSystem();
            s->visit(ctx, glint::DrawState());
        }
    }
    benchmark::DoNotOptimize(ctx.quads);
}
BENCHMARK(BM_SparklesFrame)->Arg(1)->Arg(105);

// One firework of `range` particles in flight (lizi/huo has 150): update and draw per frame.
void BM_ParticleFrame(benchmark::State& state) {
    glint::ParticleDef d;
    d.maxParticles = int(state.range(0));
    d.duration = -1;
    d.life = 1.5f, d.lifeVariance = 0.5f;
    d.emissionRate = float(state.range(0)) / 2.f;
    d.angleVariance = 180;
    d.gravityMode.speed = 350, d.gravityMode.speedVariance = 120, d.gravityMode.gravity = {0, -300};
    d.startSize = 22, d.endSize = 6, d.startSpinVariance = 90;
    d.startColor = {0.8f, 0.6f, 0.6f, 1}, d.startColorVariance = {0.2f, 0.4f, 0.4f, 0},
    d.endColor = {1, 1, 1, 0};
    glint::RefPtr<glint::ParticleSystem> system = glint::ParticleSystem::createWithDef(d);
    for (int i = 0; i < 240; ++i) system->update(1.f / 60);
    CountingContext ctx;
    for (auto _ : state) {
        system->update(1.f / 60);
        system->visit(ctx, glint::DrawState());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(system->particleCount()));
}
BENCHMARK(BM_ParticleFrame)->Arg(150)->Arg(2000);

// The board's effect pools: 88 systems that have played their burst and wait, finished, to be
// reset, each six levels down the scene (screen, board, layers): their per-frame update.
void BM_IdlePoolFrame(benchmark::State& state) {
    glint::ParticleDef d;
    d.maxParticles = 16;
    d.duration = 0.15f;
    d.emissionRate = 100;
    d.life = 0.4f;
    glint::RefPtr<glint::Node> root = glint::Node::create();
    std::vector<glint::ParticleSystem*> systems;
    for (int i = 0; i < 88; ++i) {
        glint::Node* parent = root.get();
        for (int depth = 0; depth < 5; ++depth) {
            glint::Node* n = glint::Node::create();
            n->setPosition(glint::Point(3.f, 4.f));
            parent->addChild(n);
            parent = n;
        }
        glint::ParticleSystem* s = glint::ParticleSystem::createWithDef(d);
        parent->addChild(s);
        for (int f = 0; f < 60; ++f) s->update(1.f / 60);
        systems.push_back(s);
    }
    for (auto _ : state)
        for (glint::ParticleSystem* s : systems) s->update(1.f / 60);
    state.counters["ns/system"] = benchmark::Counter(
        double(state.iterations()) * 88, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdlePoolFrame);

}  // namespace

BENCHMARK_MAIN();
