// PageMain: dragging the map, the bounce back into its bounds and the fling.
//
// A drag moves the map with the finger, without bounds; released past them it bounces back in
// 0.25 s, and no new drag starts meanwhile. A quick vertical flick (fewer than 45 frames) then
// runs on at its speed (at most 30 units a frame), losing 0.2 a frame, and never past the ends:
// each step is cut at the bound it would cross, while x drifts back to the centre.
#include "PageMain.h"

#include "glint/actions.h"
#include "glint/touch.h"

#include <algorithm>
#include <cmath>

namespace {

// Units per frame; one map at a time runs a fling.
float g_velocity = 0.f;

constexpr float kMinSpeed = 0.2f, kMaxSpeed = 30.f, kSlowDown = 0.2f;
constexpr uint32_t kFlickFrames = 45;
constexpr float kBounceTime = 0.25f;

// x one step closer to centre, by at most step.
float towards(float x, float centre, float step) {
    const float distance = std::fabs(centre - x);
    return x + std::copysign(std::min(step, distance), centre - x);
}

}  // namespace

float PageMain::flingVelocity() const { return g_velocity; }

bool PageMain::touchBegan(glint::Touch* touch, glint::Event*) {
    if (touching) return false;
    touching = 1;
    mapStartPos = mapLayer->position();
    touchStartLoc = touchStart = touch->location();
    return true;
}

void PageMain::touchMoved(glint::Touch* touch, glint::Event*) {
    dragPos = mapStartPos + (touch->location() - touchStartLoc);
    mapLayer->setPosition(dragPos);
}

void PageMain::touchEnded(glint::Touch* touch, glint::Event*) {
    touchEnd = touch->location();
    const glint::Point at = mapLayer->position(), inside = clamped(at);
    if (inside == at) {
        touching = 0;
        return;
    }
    mapLayer->runAction(glint::Sequence::create({glint::MoveTo::create(kBounceTime, inside),
                                                 glint::Call::create([this] { eup_layer(); })}));
}

// A drag the system takes away (the window losing focus) ends like a release, so the map comes
// back into its bounds and takes touches again.
void PageMain::touchCancelled(glint::Touch* touch, glint::Event* event) {
    touchEnded(touch, event);
}

void PageMain::eup_layer() { touching = 0; }

void PageMain::stopScrolling() {
    mapLayer->stopAllActions();
    touching = 0;
    frameCount = kReleaseHandled;
    g_velocity = 0.f;
}

void PageMain::my_up(float) {
    if (touching) {
        frameCount = frameCount >= kReleaseHandled ? 0 : frameCount + 1;
        g_velocity = 0.f;
        return;
    }
    if (frameCount < kReleaseHandled - 1) {
        if (frameCount < kFlickFrames) {
            const float dx = touchEnd.x - touchStart.x, dy = touchEnd.y - touchStart.y;
            const bool vertical =
                std::fabs(dx) >= 0.25f ? std::fabs(dy / dx) > 5.f : std::fabs(dy) > 5.f;
            if (vertical)
                g_velocity = std::clamp(dy / static_cast<float>(frameCount), -kMaxSpeed, kMaxSpeed);
        }
        frameCount = kReleaseHandled;
    }

    glint::Point p = mapLayer->position();
    if (g_velocity > kMinSpeed) {
        if (p.y >= maxY) {
            g_velocity = 0.f;
            return;
        }
        p.y += std::min(g_velocity, maxY - p.y);
        p.x = towards(p.x, centreX, g_velocity / 5.f + 1.f);
        g_velocity -= kSlowDown;
        mapLayer->setPosition(p);
    } else if (g_velocity < -kMinSpeed) {
        if (p.y <= minY) {
            g_velocity = 0.f;
            return;
        }
        p.y -= std::min(-g_velocity, p.y - minY);
        p.x = towards(p.x, centreX, 1.f - g_velocity / 5.f);
        g_velocity += kSlowDown;
        mapLayer->setPosition(p);
    }
}
