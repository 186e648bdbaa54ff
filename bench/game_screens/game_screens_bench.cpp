// Cost of the screens around the level.
//
//   build/bin/game_screens_bench
//   BM_StartToFirstTitleFrame  the desktop host started offscreen (SDL's offscreen driver) until
//                              it has drawn the title page's first frame: process start, SDL and
//                              GL, the launch (sheet directory, framework, the title page) and
//                              the first frame with its texture uploads. Wall time per start,
//                              with a warm file cache (one untimed start first).
//   BM_MapFrameFlinging        a frame of the map of a player who has reached every level, while
//                              it is flicked up and down (a flick every 60 frames, the fling in
//                              between), drawn by the GL renderer into an offscreen 720 x 1280
//                              surface and waited for. Time includes llvmpipe's rasterising;
//                              CPU is the main thread's share (scene graph, batching, the map's
//                              own frame). Counters: draw_calls and quads per frame,
//                              allocs/frame in the steady state.
#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KXScene.h"
#include "kexovo.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screens/PageMain.h"
#include "screens/screen_launch.h"
#include "shell/AppDelegate.h"

#include "glint/clock.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/texture.h"

extern char** environ;

namespace {

// Starts the host drawing offscreen into a private data folder and returns the seconds until it
// says it has drawn its first frame (negative when it did not).
double startToFirstFrame(const std::string& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string bin = ORVANTA_HOST;
    std::vector<std::string> args = {bin,          "--frames", "2", "--allow-offscreen",
                                     "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    std::string("ORVANTA_ASSET_DIR=") + ORVANTA_ASSET_DIR};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "ORVANTA_", 8) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int rc = posix_spawn(&child, bin.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    double seconds = -1;
    if (rc == 0) {
        std::string seen;
        char buf[256];
        ssize_t n;
        while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
            seen.append(buf, static_cast<size_t>(n));
            if (seen.find("first frame drawn") != std::string::npos) {
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                break;
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(out[0]);
    return seconds;
}

void BM_StartToFirstTitleFrame(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("orvanta-start-" + std::to_string(getpid())))
            .string();
    if (startToFirstFrame(dir) < 0) {  // the warm-up: files in the cache, the store made
        state.SkipWithError("the host did not draw its first frame");
        return;
    }
    for (auto _ : state) {
        const double s = startToFirstFrame(dir);
        if (s < 0) {
            state.SkipWithError("the host did not draw its first frame");
            break;
        }
        state.SetIterationTime(s);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstTitleFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_LoadTitleSheet(benchmark::State& state) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    glint::Texture::setDefaultPixelFormat(glint::PixelFormat::RGBA4444);
    for (auto _ : state) {
        std::optional<glint::Image> image = glint::loadPngFile("map4.png");
        if (!image) state.SkipWithError("map4.png did not load");
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTitleSheet)->Unit(benchmark::kMillisecond);

void BM_TitleSheetTexture(benchmark::State& state) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    glint::Texture::setDefaultPixelFormat(glint::PixelFormat::RGBA4444);
    std::optional<glint::Image> image = glint::loadPngFile("map4.png");
    for (auto _ : state) {
        glint::RefPtr<glint::Texture> t = glint::Texture::createWithImage(*image, "map4");
        benchmark::DoNotOptimize(t.get());
    }
}
BENCHMARK(BM_TitleSheetTexture)->Unit(benchmark::kMillisecond);

// The game's wall clock follows the frames.
uint64_t g_frames = 0;
int64_t frameClock() {
    return 1767225600LL * 1000000 + static_cast<int64_t>(g_frames * 1000000 / 60);
}

void frame() {
    glint::Director::instance().mainLoop(float(1.0 / 60.0));
    ++g_frames;
}

void BM_MapFrameFlinging(benchmark::State& state) {
    std::string error;
    auto surface = glint::OffscreenSurface::create(720, 1280, &error);
    std::unique_ptr<glint::Renderer> renderer =
        surface ? glint::createGLRenderer(&glint::OffscreenSurface::procAddress, &error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    prepareWindow(glint::Size(720.f, 1280.f));
    glint::setWallClockSource(&frameClock);
    PageData::useMemoryOnly();
    PlayerRecord& r = *PageData::shareData();
    r.topLevel = 104;
    r.level = 50;
    for (int& seen : r.regionSeen) seen = 1;
    AppDelegate app;
    app.didFinishLaunching();
    glint::Director& director = glint::Director::instance();
    director.setRenderContext(renderer.get());
    frame();
    kx_replace_scene_from_normal(PageMain::__scene2(__FILE__, __LINE__));
    for (int i = 0; i < 400; ++i) frame();  // the entrance and its sparkles are over

    glint::TouchDispatcher& touches = director.touchDispatcher();
    const glint::Point at(40.f, 640.f);  // the map's edge, clear of the level buttons
    uint64_t f = 0;
    auto flickOrFling = [&] {
        // Every 60 frames a flick of 240 units over 4 frames, up and down by turns.
        const uint64_t phase = f % 60;
        const float dir = (f / 60) % 2 ? -1.f : 1.f;
        if (phase == 0) touches.touchDown(0, at);
        if (phase >= 1 && phase <= 4)
            touches.touchMove(0, at + glint::Vec2(0.f, dir * 60.f * static_cast<float>(phase)));
        if (phase == 5) touches.touchUp(0, at + glint::Vec2(0.f, dir * 240.f));
        frame();
        ++f;
    };
    for (int i = 0; i < 240; ++i) flickOrFling();  // buffers and uploads in place
    renderer->finish();

    const size_t allocations = heap_counter::allocations();
    for (auto _ : state) {
        flickOrFling();
        renderer->finish();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(heap_counter::allocations() - allocations) / frames;
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    state.counters["quads"] = renderer->lastFrameStats().quads;
    director.setRenderContext(nullptr);
    __kx_scene_stack_reset();
    director.reset();
    glint::setWallClockSource(nullptr);
}
BENCHMARK(BM_MapFrameFlinging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
