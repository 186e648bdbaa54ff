// kexovo measuring grid: a development overlay of 11 vertical and 11 horizontal lines over the pos
// area (the middle ones red, the others blue, each on a black bar so it shows on any art), to
// check a screen's layout against its design. The game never switches it on.
//
// Depends on: the engine layer and colour layers; the screen geometry (pos area).
#pragma once

#include "glint/layer.h"

namespace glint {
class Scene;
}

class KXScanLineLayer : public glint::Layer {
  public:
    // Tag of the grid on its scene.
    static constexpr int kTag = 187855235;
    // Touch priority: ahead of every other layer, so it sees each touch first.
    static constexpr int kTouchPriority = -138;

    // A grid over the current pos area (autoreleased).
    static KXScanLineLayer* create();
    bool init() override;
    // Logs where the touch lies in the pos area; never claims it.
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
};

// Switch the grid on, off, and read the switch (off at start).
void __kx_scanline_show();
void __kx_scanline_hide();
bool __kx_scanline_is_showing();
// Adds the grid to the scene when the switch is on and it has none; removes it when off.
void kx_scanline_request(glint::Node* scene);
