#include "level_draw.h"

#include "board/game.h"

#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// A bar of `width` from a to b (a solid, rotated colour layer).
void bar(glint::Node* parent, glint::Point a, glint::Point b, float width, glint::Color4B colour) {
    glint::Vec2 d = b - a;
    glint::ColorLayer* line = glint::ColorLayer::create(colour, d.length(), width);
    line->setPositionRelativeToAnchor(true);
    line->setAnchorPoint(glint::Point(0.5f, 0.5f));
    line->setPosition((a + b) * 0.5f);
    line->setRotation(-std::atan2(d.y, d.x) * 180.f / kPi);
    parent->addChild(line);
}

// An arrow from a to b, stopping short of both ends so neighbouring arrows stay apart.
void arrow(glint::Node* parent, glint::Point from, glint::Point to, glint::Color4B colour) {
    glint::Vec2 d = to - from;
    float length = d.length();
    if (length <= 0.f) return;
    glint::Vec2 unit = d / length;
    glint::Point a = from + unit * (length * 0.25f), b = from + unit * (length * 0.75f);
    bar(parent, a, b, 5.f, colour);
    for (float turn : {0.6f, -0.6f}) {
        glint::Vec2 back(-(unit.x * std::cos(turn) - unit.y * std::sin(turn)),
                         -(unit.x * std::sin(turn) + unit.y * std::cos(turn)));
        bar(parent, b, b + back * 14.f, 5.f, colour);
    }
}

// The refill flow of a shaped board: an arrow from each source to the cell it feeds, and one
// coming down into every cell where new pieces enter.
void addFlow(mGame& board, glint::Node* overlay) {
    const glint::Color4B flow{255, 255, 255, 200}, entry{255, 220, 0, 230};
    for (POS p : board.feedMap().cells()) {
        if (!board.cell(p).playable()) continue;
        const POS& src = *board.feedMap().find(p);
        glint::Point to = mGame::ptp(p);
        if (src == POS::Zero())
            arrow(overlay, to + glint::Vec2(0.f, BoardLimits::kCellSize), to, entry);
        else arrow(overlay, mGame::ptp(src), to, flow);
    }
}

// The surface and renderer pictures are drawn with, kept for the life of the process like the
// EGL display under them. A tool run draws once; a process that runs the command many times (the
// tests, the fuzzer) would otherwise open a GL context for every picture and, with the sheets'
// CPU pixels let go after their first upload, decode every sheet again for it. Never destroyed:
// at exit the driver may already be gone.
struct Canvas {
    std::unique_ptr<glint::OffscreenSurface> surface;
    std::unique_ptr<glint::Renderer> renderer;
};

glint::Renderer* canvasOf(int width, int height, std::string* error) {
    static Canvas* canvas = new Canvas;
    glint::OffscreenSurface* surface = canvas->surface.get();
    if (surface && surface->width() == width && surface->height() == height &&
        surface->makeCurrent())
        return canvas->renderer.get();
    // The renderer frees its GL names in its own context, so it goes before the surface.
    if (surface) surface->makeCurrent();
    canvas->renderer.reset();
    canvas->surface = glint::OffscreenSurface::create(width, height, error);
    if (!canvas->surface) return nullptr;
    canvas->renderer = glint::createGLRenderer(glint::OffscreenSurface::procAddress, error);
    if (!canvas->renderer) canvas->surface.reset();
    return canvas->renderer.get();
}

}  // namespace

bool drawLevel(mGame& board, const std::string& file, std::string* error) {
    const glint::Size design = glint::Director::instance().winSize();
    const int width = static_cast<int>(design.width), height = static_cast<int>(design.height);
    glint::Renderer* renderer = canvasOf(width, height, error);
    if (!renderer) return false;
    glint::View& view = glint::View::shared();
    view.setFrameSize(design);
    view.setDesignResolution(design, glint::ResolutionPolicy::NoBorder);
    renderer->setClearColor(glint::Color4F{0.08f, 0.09f, 0.16f, 1.f});

    // The picture shows the markers lit, whatever point of their blinking the board is at.
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x)
            if (mSaga* m = board.cell(POS(x, y)).marker) {
                m->stopAllActions();
                m->setOpacity(255);
            }
    glint::Node* overlay = glint::Node::create();
    addFlow(board, overlay);
    board.effectLayer()->addChild(overlay, 100);

    glint::Director& director = glint::Director::instance();
    director.setRenderContext(renderer);
    std::optional<glint::Image> image = renderer->captureScreen(director.runningScene());
    director.setRenderContext(nullptr);
    overlay->removeFromParent();
    if (!image) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    return glint::savePngFile(*image, file, error);
}
