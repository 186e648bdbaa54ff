// PageMain: choosing a level — the tap, the marker's walk to the level, the blink, the arrival
// after a won level, and the opening of the level-start panel.
//
// From the tap until the panel has popped in, the click guard is held: a tap on another level
// would start a second walk over the first one, and a menu button would leave a walk behind.
#include "PageMain.h"

#include "PageLives.h"
#include "PageShop.h"
#include "board/hNode.h"
#include "h_call.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"

#include "glint/actions.h"
#include "glint/particle_system.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kStepTime = 0.1f;  // seconds per level the marker walks past
constexpr float kArrivalTime = 2.f;
constexpr float kPanelPopTime = 0.3f;
constexpr int kRevealZ = 1000;
constexpr uint8_t kDimOpacity = 128;

// Fade out and in, 0.1 s each, three times.
glint::FiniteTimeAction* blink() {
    // Takes 0.6 s. Each call builds a new action, as the picture and the marker each need their
    // own.
    return glint::Repeat::create(
        glint::Sequence::create({glint::FadeOut::create(0.1f), glint::FadeIn::create(0.1f)}), 3);
}

}  // namespace

void PageMain::CallPlay(KXMenu* button) {
    if (!guard->lock(true) || calls->busy) return;
    PlayerRecord& r = *PageData::shareData();
    const int t = button->tag();
    const int c = std::clamp(r.level, 0, PlayerRecord::kLevels - 1);
    if (t < 0 || t >= PlayerRecord::kLevels) return;
    // The marker already stands here, so the delayed call starts without a walk, and the guard is
    // held only if it did start.
    if (t == c) {
        if (calls->call(button)) {
            calls->busy = 1;
            guard->hold();
        }
        return;
    }
    const int d = std::abs(t - c);
    // A neighbour needs no curve through several points: the marker glides there directly and the
    // map stays where it is.
    if (d == 1) {
        playerMarker->runAction(
            glint::MoveTo::create(kStepTime, levelPoints[t] + glint::Vec2(0.f, kMarkerRise)));
    } else {
        walk(c, t);
    }
    r.level = t;
    pendingButton = button;
    guard->hold();
    // The wait equals the walking time, so eCallPlay runs as the marker arrives: from level 3 to
    // level 10 both take 0.7 s.
    runAction(glint::Sequence::create({glint::DelayTime::create(kStepTime * static_cast<float>(d)),
                                       glint::Call::create([this] { eCallPlay(); })}));
}

void PageMain::walk(int c, int t) {
    const int d = std::abs(t - c), step = t > c ? 1 : -1;
    // Bounds against the window's own top and bottom, so a tall window never sees past the map.
    const float low = kx_view_rt_relate(0, 0).y - 3800.f, high = kx_view_origin().y - 200.f;
    std::vector<glint::Point> markerPath, mapPath;
    std::vector<float> mapY;
    for (int u = 0; u < d; ++u) {
        const glint::Point at = levelPoints[c + step * (u + 1)] + glint::Vec2(0.f, kPathRise);
        markerPath.push_back(at);
        mapY.push_back(std::clamp(640.f - at.y, low, high));
    }
    // The map follows the marker but never turns back on the way; where it comes to rest no
    // sign stands under the wallet row.
    mapY.back() = std::clamp(restingY(mapY.back()), low, high);
    const float first = mapY.front(), last = mapY.back();
    float y = first;
    mapPath.push_back(glint::Point(centreX, y));
    for (int k = 1; k < d; ++k) {
        const bool onward = (last - first) * (mapY[k] - y) >= 0.f;
        y = onward ? mapY[k] : y + (last - y) / static_cast<float>(d - k);
        mapPath.push_back(glint::Point(centreX, y));
    }
    const float time = kStepTime * static_cast<float>(d);
    playerMarker->runAction(glint::CatmullRomTo::create(time, std::move(markerPath)));
    stopScrolling();
    mapLayer->runAction(glint::CatmullRomTo::create(time, std::move(mapPath)));
    setTouchEnabled(false);
}

void PageMain::arrive() {
    PlayerRecord& r = *PageData::shareData();
    // Starts at 1 so that level - 1 is a valid level.
    const int level = std::clamp(r.level, 1, PlayerRecord::kLevels - 1);
    KXMenu* from = levelButton(level - 1);
    KXMenu* to = levelButton(level);
    KXSprite* picture = levelPicture(level);
    // Returns before the guard is held, since no action would follow to release it.
    if (!to || !picture) return;
    if (from) playerMarker->setPosition(from->position());
    const bool reveal = (r.mapFlags & 4) != 0;
    if (reveal) {
        picture->setColor(screen::kGrey);
        revealPending = 1;
    }
    guard->hold();
    // With the walk of 2 s, eCallPlay comes after 3 s, or after 4.5 s when a level is revealed.
    playerMarker->runAction(glint::Sequence::create(
        {glint::MoveTo::create(kArrivalTime, picture->position() + glint::Vec2(0.f, kMarkerRise)),
         glint::DelayTime::create(reveal ? 2.5f : 1.f), glint::Call::create([this, to] {
             pendingButton = to;
             eCallPlay();
         })}));
}

void PageMain::eCallPlay() {
    // If a call is already running, neither branch applies, and guard and touches stay as they
    // are.
    if (calls->busy == 0 && calls->call(pendingButton)) {
        calls->busy = 1;
        return;
    }
    // Nothing will open a panel: the map is the player's again.
    if (calls->busy == 0) {
        guard->unhold();
        setTouchEnabled(true);
    }
}

void PageMain::CallPlay1(KXSprite* picture) {
    picture->runAction(blink());
    playerMarker->runAction(blink());
    // revealPending is left set here, because CallPlay2 still needs it to delay the panel.
    if (!revealPending) return;
    glint::ParticleSystem* unlock = kx_particle_clone("jiesuo.plist");
    unlock->setAutoRemoveOnFinish(true);
    unlock->setPosition(picture->position());
    mapLayer->addChild(unlock, kRevealZ);
    picture->runAction(glint::TintTo::create(1.5f, screen::kWhite));
}

void PageMain::CallPlay2(KXSprite* picture) {
    // The tag is kPictureTag + i, and 12288 is 3 * 4096, so the low twelve bits are the level:
    // 12308 gives 20.
    PageData::shareData()->level = picture->tag() & 4095;
    if (!revealPending) return show_gamelayer();
    revealPending = 0;
    runAction(glint::Sequence::create(
        {glint::DelayTime::create(1.f), glint::Call::create([this] { show_gamelayer(); })}));
}

void PageMain::show_gamelayer() {
    if (!dimLayer) {
        dimLayer = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 0});
        addChild(dimLayer, kDimZ);
        edges_->cover(dimLayer);
    }
    dimLayer->stopAllActions();
    dimLayer->runAction(glint::FadeTo::create(0.5f, kDimOpacity));
    if (panel) panel->removeFromParent();
    panel = GameLayer(PageData::shareData()->level);
    panel->setPosition(0.f, 0.f);
    addChild(panel, kPanelZ);
    panel->setScale(0.f);
    panel->runAction(glint::Sequence::create({glint::ScaleTo::create(0.1f, 1.2f),
                                              glint::ScaleTo::create(0.1f, 0.9f),
                                              glint::ScaleTo::create(0.1f, 1.f)}));
    setTouchEnabled(false);
    guard->unhold();
    guard->holdFor(kPanelPopTime);
    if (PageShop::sGetLives() < 1) {
        PageData::shareData()->outOfLives = 0;
        pushScreen(__FILE__, __LINE__, &PageLives::kx_clone);
    }
}
