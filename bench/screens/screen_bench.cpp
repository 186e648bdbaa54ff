// Cost of the in-level screen in play: the board and the heads-up display frame by frame, drawn
// and not, and the memory a played level holds.
//
//   build/bin/screen_bench
//   Frame/headless      one frame of the in-level screen (board, HUD, the level clock) while the
//                       screen bot plays level 51 (index 50, mode 0: 260 s) with random moves,
//                       nothing drawn: the
//                       median and the 99th percentile of single frames (us), and allocs/frame
//                       after each attempt's first 20 s of play (heap allocations counted; the
//                       frames of a dead board's wheel, a page built when it is shown, and of the
//                       end of an attempt aside; an attempt that ends is followed by the next)
//   Frame/gl/window:N   the greedy bot's play drawn by the GL renderer on an offscreen surface
//                       of 768 x 1280 (N = 0), 540 x 1260 (9:21, N = 1) or 1280 x 720 (16:9,
//                       N = 2, the game in the middle, its backdrop carried on): draw_calls (mean
//                       and max), quads, cpu_us/frame (the game's thread: scene graph, batching,
//                       submission), wall_us/frame (with llvmpipe rasterising the frame on its own
//                       threads) and overdraw: the pixels of every quad drawn (inside the window
//                       and its clip) over the window's
//   Screenshot/png      one capture of that screen encoded as a PNG (what the share button and
//                       the tools write): time per picture and its size in KiB
//   Memory/level-played (run it alone: --benchmark_filter=Memory) the resident memory of a
//                       process that plays a level drawn with the GL renderer, its heap set up as
//                       the desktop host's: peak_MB, and when it came: base_MB (the process
//                       before anything), gl_MB (the GL context), level_MB (the screen built, its
//                       sheets loaded), drawn_MB (the first frames drawn: textures uploaded),
//                       played_MB (a minute of random moves on level 96, the wheel's screen
//                       captures included); and what it is at the end: files_MB (mapped
//                       libraries, llvmpipe's LLVM above all), anon_MB (heaps and stacks, the
//                       driver's included), textures_held_MB (the sheets' pixels the game keeps)
//                       and textures_driver_MB (the copies the driver keeps of the textures it
//                       was given)
#include "level_session.h"
#include "screen_player.h"
#include "screens/PageGame.h"

#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/heap.h"
#include "glint/image.h"
#include "glint/log.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/texture_cache.h"
#include "glint/view.h"

#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const LevelSetup kLevel{50, 0, 0, 7};
// Level 96 (440 s): random moves play it for minutes without reaching its goal.
const LevelSetup kLongLevel{95, 0, 3, 7};

// Resident memory of this process now and at its peak, in MB (from /proc/self/status).
double statusMB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

bool openLevel(LevelSession& session, uint32_t seed = kLevel.seed, const LevelSetup& level = kLevel,
               glint::Size window = {768.f, 1280.f}) {
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    ScreenDef def;
    def.level = level;
    def.level.seed = seed;
    def.window = window;
    def.virtualClockStart = 1767225600;
    return session.open(def);
}

// The screen bot's move for the next frame, then the frame; the time of the frame alone.
double playFrame(LevelSession& session, ScreenPlayer& player) {
    player.step();
    const auto t0 = std::chrono::steady_clock::now();
    session.frames(1);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the calling thread (the game's own work; the GL rasteriser runs on threads of its
// own).
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

// A level opened and played for its first seconds: the board's and the screen's pools have
// grown to what play needs.
constexpr int kWarmUp = 1200;
struct WarmLevel {
    std::unique_ptr<LevelSession> session;
    std::unique_ptr<ScreenPlayer> player;
    bool open(uint32_t seed) {
        player.reset();
        session.reset();
        session = std::make_unique<LevelSession>();
        if (!openLevel(*session, seed)) return false;
        // Random moves: the attempt lasts minutes instead of the greedy bot's one.
        AttemptDef def;
        def.seed = seed;
        def.style = BoardBot::Style::Random;
        player = std::make_unique<ScreenPlayer>(def);
        for (int i = 0; i < kWarmUp && player->endedOn() == "none"; ++i)
            playFrame(*session, *player);
        return true;
    }
};

void FrameHeadless(benchmark::State& state) {
    WarmLevel level;
    uint32_t seed = kLevel.seed;
    if (!level.open(seed)) return state.SkipWithError("the level did not open");
    while (level.player->endedOn() != "none")
        if (!level.open(++seed)) return state.SkipWithError("the level did not open");
    std::vector<double> times;
    times.reserve(1 << 16);
    size_t allocations = 0, counted = 0;
    for (auto _ : state) {
        LevelSession& session = *level.session;
        // A dead board's wheel is a page of its own, built when it is shown: its frames are
        // timed but their allocations are not steady play.
        const int reshuffles = session.board()->reshuffleCount();
        const bool before = LevelSession::runningScreen() == "PageGame";
        const size_t start = heap_counter::threadAllocations();
        heap_counter::trace(before);  // ORVANTA_ALLOC_TRACE=N shows where allocations come from
        const double us = playFrame(session, *level.player);
        heap_counter::trace(false);
        const size_t made = heap_counter::threadAllocations() - start;
        const bool ended = level.player->endedOn() != "none" || session.page()->levelClock() > 8;
        if (before && !ended && LevelSession::runningScreen() == "PageGame" &&
            session.board()->reshuffleCount() == reshuffles && !session.board()->isReshuffling()) {
            allocations += made;
            ++counted;
        }
        if (times.size() < times.capacity()) times.push_back(us);
        if (ended) {
            // The attempt is over: the next one, warmed up again, outside the measurement.
            state.PauseTiming();
            do {
                if (!level.open(++seed)) return state.SkipWithError("the level did not open again");
            } while (level.player->endedOn() != "none");
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = percentile(times, 0.5);
    state.counters["p99_us"] = percentile(times, 0.99);
    state.counters["allocs/frame"] = double(allocations) / double(counted ? counted : 1);
    state.counters["attempts"] = double(seed - kLevel.seed + 1);
}
BENCHMARK(FrameHeadless)->Name("Frame/headless")->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Counts the pixels every quad of a frame covers (inside the window and the clip in force).
class OverdrawCounter : public glint::RenderContext {
  public:
    explicit OverdrawCounter(glint::Rect window) : window_(window) {}
    void drawQuads(const glint::Texture*, glint::BlendFunc, const glint::Quad* quads,
                   size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            const glint::Quad& q = quads[i];
            float x0 = std::min({q.bl.pos.x, q.br.pos.x, q.tl.pos.x, q.tr.pos.x});
            float x1 = std::max({q.bl.pos.x, q.br.pos.x, q.tl.pos.x, q.tr.pos.x});
            float y0 = std::min({q.bl.pos.y, q.br.pos.y, q.tl.pos.y, q.tr.pos.y});
            float y1 = std::max({q.bl.pos.y, q.br.pos.y, q.tl.pos.y, q.tr.pos.y});
            const glint::Rect& c = clip_ ? *clip_ : window_;
            x0 = std::max({x0, c.minX(), window_.minX()});
            y0 = std::max({y0, c.minY(), window_.minY()});
            x1 = std::min({x1, c.maxX(), window_.maxX()});
            y1 = std::min({y1, c.maxY(), window_.maxY()});
            if (x1 > x0 && y1 > y0) area_ += double(x1 - x0) * double(y1 - y0);
        }
    }
    void setClipRect(const glint::Rect* r) override {
        if (r) {
            clipStore_ = *r;
            clip_ = &clipStore_;
        } else {
            clip_ = nullptr;
        }
    }
    double screens() const { return area_ / (double(window_.size.width) * window_.size.height); }

  private:
    glint::Rect window_;
    glint::Rect clipStore_;
    const glint::Rect* clip_ = nullptr;
    double area_ = 0;
};

struct Drawn {
    std::unique_ptr<glint::OffscreenSurface> surface;
    std::unique_ptr<glint::Renderer> renderer;
    bool open(std::string* error, glint::Size window = {768.f, 1280.f}) {
        surface = glint::OffscreenSurface::create(int(window.width), int(window.height), error);
        if (!surface) return false;
        renderer = glint::createGLRenderer(&glint::OffscreenSurface::procAddress, error);
        return renderer != nullptr;
    }
};

// Level 51 drawn by the GL renderer, ten seconds into the greedy bot's play.
struct DrawnPlay {
    Drawn gl;
    LevelSession session;
    ScreenPlayer player{AttemptDef{}};
    bool open(benchmark::State& state, glint::Size window = {768.f, 1280.f}) {
        std::string error;
        if (!gl.open(&error, window)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (!openLevel(session, kLevel.seed, kLevel, window)) {
            state.SkipWithError("the level did not open");
            return false;
        }
        glint::Director::instance().setRenderContext(gl.renderer.get());
        for (int i = 0; i < 600; ++i) playFrame(session, player);
        return true;
    }
};

// The windows Frame/gl draws on: the design's own, and a tall phone and a desktop's landscape
// window, where the bars and the backdrop reach past the canvas.
constexpr glint::Size kFrameWindows[] = {{768.f, 1280.f}, {540.f, 1260.f}, {1280.f, 720.f}};

void FrameGL(benchmark::State& state) {
    DrawnPlay play;
    if (!play.open(state, kFrameWindows[state.range(0)])) return;
    Drawn& gl = play.gl;
    LevelSession& session = play.session;
    ScreenPlayer& player = play.player;
    glint::Director& d = glint::Director::instance();
    double cpu = 0, wall = 0, overdraw = 0;
    uint64_t drawCalls = 0, quads = 0, frames = 0, maxCalls = 0;
    for (auto _ : state) {
        player.step();
        const double c0 = threadCpuMicros();
        const auto t0 = std::chrono::steady_clock::now();
        session.frames(1);
        gl.renderer->finish();
        cpu += threadCpuMicros() - c0;
        wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
        const glint::RenderStats& s = gl.renderer->lastFrameStats();
        drawCalls += s.drawCalls;
        maxCalls = std::max<uint64_t>(maxCalls, s.drawCalls);
        quads += s.quads;
        // The same frame counted for its pixels (drawn again without an update).
        const glint::View& v = glint::View::shared();
        OverdrawCounter counter(v.visibleRect());
        d.setRenderContext(&counter);
        d.drawScene();
        d.setRenderContext(gl.renderer.get());
        overdraw += counter.screens();
        ++frames;
    }
    d.setRenderContext(nullptr);
    const double n = double(frames ? frames : 1);
    state.counters["draw_calls"] = double(drawCalls) / n;
    state.counters["max_draw_calls"] = double(maxCalls);
    state.counters["quads"] = double(quads) / n;
    state.counters["cpu_us/frame"] = cpu / n;
    state.counters["wall_us/frame"] = wall / n;
    state.counters["overdraw"] = overdraw / n;
}
BENCHMARK(FrameGL)
    ->Name("Frame/gl")
    ->ArgName("window")
    ->DenseRange(0, 2)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// Encoding the screen as the share button and the tools write it: a 768 x 1280 capture of the
// level in play.
void ScreenshotPng(benchmark::State& state) {
    DrawnPlay play;
    if (!play.open(state)) return;
    glint::Director& d = glint::Director::instance();
    std::optional<glint::Image> shot = play.gl.renderer->captureScreen(d.runningScene());
    d.setRenderContext(nullptr);
    if (!shot) return state.SkipWithError("nothing was drawn");
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = glint::encodePng(*shot);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(ScreenshotPng)->Name("Screenshot/png")->Iterations(30)->Unit(benchmark::kMillisecond);

// The cached textures' pixels: those the game holds in memory, and those the GL driver holds
// for the textures it was given (as many bytes: it keeps them in their own format).
struct TextureMemory {
    double heldMB = 0, driverMB = 0;
    int textures = 0;
};
TextureMemory textureMemory() {
    TextureMemory m;
    glint::TextureCache::shared().forEach([&](const std::string&, const glint::Texture& t) {
        const double mb = double(t.pixelsWide()) * t.pixelsHigh() *
                          glint::bytesPerPixel(t.pixelFormat()) / (1 << 20);
        ++m.textures;
        if (t.gpuResource()) m.driverMB += mb;
        if (!t.pixelsReleased()) m.heldMB += mb;
    });
    return m;
}

void MemoryLevelPlayed(benchmark::State& state) {
    for (auto _ : state) {
        glint::returnLargeBlocksToSystem();  // as the desktop host does
        state.counters["base_MB"] = statusMB("VmRSS:");
        Drawn gl;
        std::string error;
        if (!gl.open(&error)) return state.SkipWithError(error.c_str());
        state.counters["gl_MB"] = statusMB("VmRSS:");
        LevelSession session;
        if (!openLevel(session, kLongLevel.seed, kLongLevel))
            return state.SkipWithError("the level did not open");
        state.counters["level_MB"] = statusMB("VmRSS:");
        glint::Director& d = glint::Director::instance();
        d.setRenderContext(gl.renderer.get());
        // Random moves: a minute of play without reaching the goal (the won panel and the shop
        // page it may lead to are screens of their own).
        AttemptDef attempt;
        attempt.style = BoardBot::Style::Random;
        attempt.seed = kLongLevel.seed;
        ScreenPlayer player(attempt);
        // Each frame waited for, as a window's swap of buffers waits for it.
        for (int i = 0; i < 10; ++i) {
            playFrame(session, player);
            gl.renderer->finish();
        }
        state.counters["drawn_MB"] = statusMB("VmRSS:");
        for (int i = 0; i < 3600 && player.endedOn() == "none"; ++i) {
            playFrame(session, player);
            gl.renderer->finish();
        }
        if (player.endedOn() != "none" || session.page()->isPanelOpen())
            return state.SkipWithError("the attempt ended within the minute");
        state.counters["played_MB"] = statusMB("VmRSS:");
        state.counters["peak_MB"] = statusMB("VmHWM:");
        // Where it is: mapped files (the driver's libraries above all), anonymous memory (the
        // heaps, the driver's included), and the sheets' pixels, ours and the driver's.
        state.counters["files_MB"] = statusMB("RssFile:");
        state.counters["anon_MB"] = statusMB("RssAnon:");
        const TextureMemory t = textureMemory();
        state.counters["textures"] = t.textures;
        state.counters["textures_held_MB"] = t.heldMB;
        state.counters["textures_driver_MB"] = t.driverMB;
        d.setRenderContext(nullptr);
    }
}
BENCHMARK(MemoryLevelPlayed)->Name("Memory/level-played")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
