/*
 * Draws a grid of thin bars over the pos area and logs where touches land in it. The process-wide
 * switch only records a wish: the grid appears or goes away when kx_scanline_request is next
 * called with a scene, which finds the layer by its tag. The layer reads the geometry once, in
 * init, so a grid already on a scene does not follow a later change of the pos area.
 */
#include "KXScanLineLayer.h"

#include "glint/color_layer.h"
#include "glint/touch.h"
#include "kx_geometry.h"
#include "kx_log.h"

namespace {

bool g_showing = false;

constexpr glint::Color4B kBlack{0, 0, 0, 255};
constexpr glint::Color4B kRed{255, 0, 0, 255};
constexpr glint::Color4B kBlue{0, 0, 255, 255};

void addBar(glint::Node* parent, glint::Color4B colour, float x, float y, float w, float h) {
    glint::ColorLayer* bar = glint::ColorLayer::create(colour, w, h);
    bar->setPosition(x, y);
    parent->addChild(bar);
}

}  // namespace

KXScanLineLayer* KXScanLineLayer::create() { return glint::createNode<KXScanLineLayer>(); }

bool KXScanLineLayer::init() {
    if (!glint::Layer::init()) return false;
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const glint::Size size = kx_pos_size();
    const glint::Point origin = kx_pos_origin();
    const float w = size.width, h = size.height;
    for (int i = 0; i <= 10; ++i) {
        const glint::Color4B colour = i == 5 ? kRed : kBlue;
        // With w = 640 and origin.x = 0, x runs from -1 (i = 0) to 637 (i = 10); the black bar
        // reaches 2 points further on both sides.
        const float x = (w - 2) * i / 10 + origin.x - 1;
        addBar(this, kBlack, x - 2, origin.y, 6, h);
        addBar(this, colour, x, origin.y, 2, h);
        const float y = (h - 2) * i / 10 + origin.y - 1;
        addBar(this, kBlack, origin.x, y, w, 4);
        addBar(this, colour, origin.x, y, w, 2);
    }
    return true;
}

bool KXScanLineLayer::touchBegan(glint::Touch* touch, glint::Event*) {
    const glint::Point p = touch->location();
    const glint::Point lb = kx_pos_lb(0, 0), rt = kx_pos_rt(0, 0);
    // An area without width gives 0 instead of a division by zero; a touch outside the area gives
    // a value below 0 or above 1.
    const float fx = rt.x > lb.x ? (p.x - lb.x) / (rt.x - lb.x) : 0.f;
    const float fy = rt.y > lb.y ? (p.y - lb.y) / (rt.y - lb.y) : 0.f;
    __KXLOG(__FILE__, __LINE__)
    ("scan line: touch (%.1f, %.1f) at (%.3f, %.3f) of the pos area", p.x, p.y, fx, fy);
    return false;
}

void __kx_scanline_show() { g_showing = true; }
void __kx_scanline_hide() { g_showing = false; }
bool __kx_scanline_is_showing() { return g_showing; }

void kx_scanline_request(glint::Node* scene) {
    if (!scene) return;
    if (!g_showing) {
        scene->removeChildByTag(KXScanLineLayer::kTag);
        return;
    }
    if (scene->childByTag(KXScanLineLayer::kTag)) return;
    scene->addChild(KXScanLineLayer::create(), 0, KXScanLineLayer::kTag);
}
