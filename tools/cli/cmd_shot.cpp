// shot: a screen rendered headlessly with the GL renderer on an offscreen surface, after N
// frames, into a PNG of the window's size. The screens come from shot_screens.h's registry.
#include "cli.h"
#include "game_args.h"
#include "record/PageData.h"
#include "shot_screens.h"

#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/log.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace cli {

namespace {

// Renders a registered screen offscreen and saves it as a PNG. ShotScreenRegistrar objects append
// to one shared vector, and runShot picks a screen from it by name, fills a ShotRequest from the
// options, creates the surface and then the renderer, lets the screen build itself and steps the
// director before capturing. The vector is created on the first call of registry, so registrars
// can run during static initialisation in any order.
std::vector<ShotScreen>& registry() {
    static std::vector<ShotScreen> screens;
    return screens;
}

// The trailing %c catches leftovers: "640x480" converts two items and passes, "640x480px" converts
// three and "640" just one, so both are refused.
glint::Size parseSize(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 4096 ||
        h > 4096)
        throw CliError("--size must be WIDTHxHEIGHT in pixels (64-4096 each), not '" + text + "'");
    return glint::Size(static_cast<float>(w), static_cast<float>(h));
}

void runShot(std::vector<std::string> tokens, JsonWriter& out) {
    std::map<std::string, int> options = {{"--screen", 1}, {"--out", 1},     {"--index", 1},
                                          {"--mode", 1},   {"--variant", 1}, {"--seed", 1},
                                          {"--frames", 1}, {"--record", 1},  {"--size", 1}};
    // Every screen's own options have to be known before the tokens are parsed, since the chosen
    // screen is read from those same tokens. emplace keeps an existing entry, so a screen cannot
    // change how many values a common option takes.
    for (const ShotScreen& s : registry())
        for (const auto& [name, values] : s.options) options.emplace(name, values);
    Args args(std::move(tokens), options);
    args.finish();
    const std::string name = args.value("--screen").value_or("");
    const ShotScreen* screen = nullptr;
    std::string known;
    for (const ShotScreen& s : registry()) {
        // The loop runs on after a match because the error messages need the full list of names.
        // If two screens share a name, the later one is used.
        if (name == s.name) screen = &s;
        known += known.empty() ? s.name : std::string(", ") + s.name;
    }
    if (name.empty()) throw CliError("missing --screen (one of " + known + ")");
    if (!screen) throw CliError("unknown screen '" + name + "' (one of " + known + ")");
    const std::optional<std::string> file = args.value("--out");
    if (!file) throw CliError("missing --out");

    ShotRequest request;
    // The request points at the local args, so a screen can read its own options from it while
    // args is in scope.
    request.args = &args;
    if (std::optional<std::string> size = args.value("--size")) request.window = parseSize(*size);
    request.level.level = static_cast<int>(optionalInteger(args, "--index", 0, 104, 0));
    request.level.mode = static_cast<int>(optionalInteger(args, "--mode", 0, 2, 0));
    request.level.variant = static_cast<int>(optionalInteger(args, "--variant", 0, 4, 0));
    request.level.seed = static_cast<uint32_t>(optionalInteger(args, "--seed", 0, UINT32_MAX, 1));
    const uint64_t frames = static_cast<uint64_t>(optionalInteger(args, "--frames", 1, 100000, 60));
    if (std::optional<std::string> text = args.value("--record")) {
        PlayerRecord record;
        if (!PageData::decode(*text, record))
            throw CliError("--record is not a whole saved record");
        request.record = record;
    }

    // The engine's diagnostics would otherwise reach stderr, which belongs to the error line.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    std::string error;
    // The surface comes first because the renderer looks up its GL functions through it. Being
    // declared first, it is also destroyed after the renderer.
    auto surface = glint::OffscreenSurface::create(static_cast<int>(request.window.width),
                                                   static_cast<int>(request.window.height), &error);
    if (!surface) throw CliError("no offscreen GL on this machine: " + error);
    std::unique_ptr<glint::Renderer> renderer =
        glint::createGLRenderer(&glint::OffscreenSurface::procAddress, &error);
    if (!renderer) throw CliError("no GL renderer: " + error);

    screen->build(request);
    glint::Director& director = glint::Director::instance();
    director.setRenderContext(renderer.get());
    for (uint64_t i = 0; i < frames; ++i) {
        // A fixed step instead of measured time makes the frame count decide how far the screen
        // has got: the default 60 frames are one second.
        director.mainLoop(float(1.0 / 60.0));
        // Nothing swaps an offscreen surface: waiting for each frame keeps the driver from
        // queueing frame after frame.
        renderer->finish();
    }
    std::optional<glint::Image> image = renderer->captureScreen(director.runningScene());
    // The director is a singleton that outlives this function, so it must let go of the renderer
    // before the local unique_ptr destroys it.
    director.setRenderContext(nullptr);
    if (!image) throw CliError("nothing was drawn");
    if (!glint::savePngFile(*image, *file, &error))
        throw CliError("cannot write " + *file + ": " + error);
    const int width = image->width, height = image->height;
    // What the request kept for the screen is released before the director is reset, while the
    // surface and the renderer still exist.
    request.keep.reset();
    director.reset();

    out.beginObject();
    out.field("width", width).field("height", height).field("file", *file);
    out.field("screen", name);
    out.endObject();
}

}  // namespace

const std::vector<ShotScreen>& shotScreens() { return registry(); }

// Constructing a registrar is all a screen has to do to be selectable and to appear in the list of
// names.
ShotScreenRegistrar::ShotScreenRegistrar(ShotScreen screen) {
    registry().push_back(std::move(screen));
}

}  // namespace cli

ORVANTA_CLI_COMMAND(shot, "shot",
                    "shot --screen NAME --out FILE.png [--index L --mode M --variant V --seed S] "
                    "[--frames N] [--record BASE64] [--size WxH] [screen options]",
                    cli::runShot);
