// PageMain: the scene factory and building the map from the record.
#include "PageMain.h"

#include "PageShop.h"
#include "board/JXaction_class.h"
#include "board/hNode.h"
#include "h_call.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"

#include "glint/actions.h"
#include "glint/particle_system.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kCallsZ = -32768;
constexpr int kBackgroundZ = 1, kLevelZ = 3, kNumberZ = 4, kStarZ = 5, kMarkerZ = 20;
constexpr int kRegionBannerZ = 273, kFireworkZ = 9999;
constexpr glint::Color3B kLevelNumber{102, 0, 255};

// Texture columns at each side of a map picture that hold neither the path nor a sign; the
// outermost few are left out, they hold lines of the art's own edges.
constexpr float kMeadowBand = 100.f, kMeadowInset = 4.f;
// The wallet's numbers stand in the field their plates leave right of the icon: its middle is
// this far right of the plate's, and it holds this much text.
constexpr glint::Vec2 kWalletNumber{30.f, 0.f};
constexpr float kWalletNumberWidth = 94.f;

// The region signs stand where the road enters each region after the first, a line every
// 560 units up the map from 600 (the art's region bands): the board reaches this far above the
// line, its post and the padlock beside it this far below, this far either side of the middle.
constexpr float kFirstSignLine = 600.f, kSignStep = 560.f;
constexpr float kSignAbove = 42.f, kSignBelow = 50.f, kSignHalfWidth = 236.f;
// A sign at rest stays at least this far below the wallet row.
constexpr float kSignClearance = 16.f;

// The two background pictures of each region (upper, lower), "p2-%02d.png".
constexpr int kBackdrops[7][2] = {{1, 2}, {1, 3}, {1, 4}, {5, 6}, {7, 10}, {8, 10}, {9, 10}};

}  // namespace

KXScene* PageMain::__scene1() { return makeScreenScene<PageMain>("PageMain", &PageMain::kx_clone); }

KXScene* PageMain::kx_clone() { return __scene1(); }

KXScene* PageMain::__scene2(const char* file, int line) {
    return launchScreen(file, line, &PageMain::kx_clone);
}

bool PageMain::init() {
    if (!Layer::init()) return false;
    PlayerRecord& r = *PageData::shareData();
    calls = h_call::create();
    addChild(calls, kCallsZ);

    // A damaged record may hold any numbers; the map shows the nearest real ones.
    const int top = std::clamp(r.topLevel, 0, PlayerRecord::kLevels - 1);
    const int region = std::min(top / 15, 6);
    if (r.regionSeen[region] != 1) {
        r.regionSeen[region] = 1;
        if (region > 0) scheduleOnce(&PageMain::liZi, 0.5f);
    }

    mapLayer = glint::Layer::create();
    mapLayer->setContentSize(glint::Size(kMapWidth, kMapHeight));
    addChild(mapLayer, kMapZ);
    char name[24];
    KXSprite* backdrops[2];
    for (int half = 0; half < 2; ++half) {
        std::snprintf(name, sizeof name, "p2-%02d.png", kBackdrops[region][half]);
        KXSprite* backdrop = backdrops[half] = screen::picture(name);
        backdrop->setScale(2.f);
        backdrop->setPosition(564.f, half == 0 ? 2998.f : 1000.f);
        mapLayer->addChild(backdrop, kBackgroundZ);
    }

    levelPoints.clear();
    for (int i = 0; i < PlayerRecord::kLevels; ++i) addLevel(i, region);

    const int level = std::clamp(r.level, 0, PlayerRecord::kLevels - 1);
    playerMarker = screen::picture("p3-08-06.png");
    playerMarker->setPosition(levelPoints[level] + glint::Vec2(0.f, kMarkerRise));
    mapLayer->addChild(playerMarker, kMarkerZ);

    centreX = kx_pos_mb(0, 0).x - kMapWidth / 2;
    minX = centreX - 180.f;
    maxX = centreX + 180.f;
    mapLayer->setPosition(glint::Point(centreX, 640.f - playerMarker->position().y));
    edges_ = KXEdgeLayout::create(this);
    edges_->follow([this] { boundByWindow(); });
    // A window wider than the map sees its landscape carry on at both sides, wherever the map
    // is dragged to: its outer meadows, mirrored (the path and the region signs stay inside).
    for (KXSprite* backdrop : backdrops) {
        edges_->continueBackdrop(
            backdrop,
            [this, backdrop] {
                const glint::Rect view(kx_view_origin(), kx_view_size());
                const glint::Size size = backdrop->contentSize() * backdrop->scale();
                return glint::Rect(view.minX() - maxX, backdrop->position().y - size.height * 0.5f,
                                   view.size.width + (maxX - minX), size.height);
            },
            KXBackdropEdge{.bandX = kMeadowBand, .insetX = kMeadowInset});
    }

    addMenu();
    // At rest the player's marker stands in the middle of the canvas, unless a sign would then
    // sit under the wallet row (on windows no taller than the design's the first region's top
    // sign does at the map's bottom end).
    const float centred = clamped(glint::Point(centreX, 640.f - playerMarker->position().y)).y;
    mapLayer->setPosition(clamped(glint::Point(centreX, restingY(centred))));
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchEnabled(true);
    revealPending = 0;
    // The guard first: the arrival walk of the hand-over holds it.
    guard = hNode::takeOver(this);
    handOver();

    schedule(&PageMain::my_up);
    frameCount = kReleaseHandled;
    setKeypadEnabled(true);
    return true;
}

// Puts level i on the map layer. An open level gets a button, a picture with its own tag, a
// delayed call and a star ribbon; a locked one in a reached region gets only a grey picture.
// Levels of later regions leave just their point.
void PageMain::addLevel(int i, int region) {
    const PlayerRecord& r = *PageData::shareData();
    char name[32];
    // Region and place within it both count from 1: i = 20 gives "p3-02-06.png1".
    std::snprintf(name, sizeof name, "p3-%02d-%02d.png1", i / 15 + 1, i % 15 + 1);
    const glint::Point at = kx_point_of(name);
    // Stored before the return below, so that levelPoints has an entry for every level and can be
    // indexed by level number, as init and walk do.
    levelPoints.push_back(at);
    if (i / 15 > region) return;

    glint::Node* node;
    const bool open = i <= r.topLevel;
    if (!open) {
        KXSprite* locked = screen::picture(name);
        locked->setColor(screen::kGrey);
        node = locked;
    } else {
        KXMenu* button = screen::button("p34-13.png", this, &PageMain::CallPlay);
        KXSprite* picture = screen::picture(name);
        picture->setPosition(at);
        mapLayer->addChild(picture, kLevelZ, kPictureTag + i);
        // Tied to the button: calls->call(button) in CallPlay and eCallPlay refers to this entry,
        // which hands the picture to CallPlay1 and CallPlay2.
        calls->addCall(new call_fun<PageMain, KXSprite, KXSprite>(
            button, this, picture, picture, &PageMain::CallPlay1, &PageMain::CallPlay2, 5, 45));
        int stars = 0;
        // The ribbon shows the best result over all modes: stars of 1, 3 and 2 give
        // "p3-08-04.png", none at all gives "p3-08-01.png". The limit of 3 matters because
        // p3-08-05 and p3-08-06 are the banner and the marker.
        for (int m = 0; m < PlayerRecord::kModes; ++m)
            stars = std::max<int>(stars, r.stars[PlayerRecord::tableIndex(m, i)]);
        std::snprintf(name, sizeof name, "p3-08-%02d.png", std::min(stars, 3) + 1);
        KXSprite* ribbon = screen::picture(name);
        ribbon->setPosition(at + glint::Vec2(0.f, -35.f));
        mapLayer->addChild(ribbon, kStarZ);
        node = button;
    }
    node->setPosition(at);
    mapLayer->addChild(node, kLevelZ, i);
    // The value grows with the level, 0 for the first and 1.0 for i = 20. The number label below
    // gets the same one, so both stay in step.
    JXaction_class::action1(node, 0.05f * i, false);

    char number[16];
    std::snprintf(number, sizeof number, "%d", i + 1);
    KXLabelBMFont* label = screen::label(number, screen::kSmallFont, kLevelNumber);
    label->setPosition(node->position() + glint::Vec2(-3.f, 0.f));
    if (!open) {
        label->setColor(screen::kWhite);
        label->setScale(1.2f);
    } else {
        JXaction_class::lizi(mapLayer, node->position(), kNumberZ);
    }
    mapLayer->addChild(label, kNumberZ);
    JXaction_class::action1(label, 0.05f * i, false);
}

void PageMain::addMenu() {
    // Where each piece keeps to on a window of another shape: the wallet to the middle of its
    // top, the back button to the top-left corner, the shop and help buttons to the bottom
    // corners, share and more apps to the middle of the bottom.
    struct Entry {
        const char* name;
        void (PageMain::*handler)(KXMenu*);
        float delay;
        float fx, fy;
    };
    const Entry entries[] = {
        {"p4-02.png1", nullptr, 0.45f, 0.5f, 1.f},
        {"p4-03.png1", nullptr, 0.6f, 0.5f, 1.f},
        {"p4-01.png1", &PageMain::CallLives, 0.3f, 0.5f, 1.f},
        {"p4-04.png1", &PageMain::CallShop, 0.3f, 0.f, 0.f},
        {"p4-05.png1", &PageMain::CallShare, 0.4f, 0.5f, 0.f},
        {"p4-06.png1", &PageMain::CallMore, 0.5f, 0.5f, 0.f},
        {"p4-07.png1", &PageMain::CallHelp, 0.6f, 1.f, 0.f},
        {"p4-08.png1", &PageMain::CallBack, 0.2f, 0.f, 1.f},
    };
    glint::Point gold, jewels, lives;
    glint::Node* nodes[std::size(entries)] = {};
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Share and more apps only where the settings give them what they need.
        if (e.handler == &PageMain::CallShare && !kx_share_is_set()) continue;
        if (e.handler == &PageMain::CallMore && !kx_moreapps_is_set()) continue;
        glint::Node* node = e.handler
                                ? static_cast<glint::Node*>(screen::button(e.name, this, e.handler))
                                : screen::picture(e.name);
        addChild(node, kMenuZ);
        nodes[i] = node;
        if (e.handler == &PageMain::CallLives) {
            lives = node->position();
            walletPlate_ = node;
        }
        if (!e.handler) (e.name[4] == '2' ? gold : jewels) = node->position();
    }
    goldLabel = screen::label("", screen::kSmallFont, screen::kWhite);
    goldLabel->setPosition(gold + kWalletNumber);
    jewelLabel = screen::label("", screen::kSmallFont, screen::kWhite);
    jewelLabel->setPosition(jewels + kWalletNumber);
    livesLabel = screen::label("", screen::kSmallFont, screen::kWhite);
    livesLabel->setPosition(lives + kWalletNumber);
    for (KXLabelBMFont* l : {goldLabel, jewelLabel, livesLabel}) {
        addChild(l, kLabelZ);
        edges_->pin(l, 0.5f, 1.f);
    }
    for (size_t i = 0; i < std::size(entries); ++i) {
        if (!nodes[i]) continue;
        edges_->pin(nodes[i], entries[i].fx, entries[i].fy);
        JXaction_class::lizi(this, nodes[i]->position(), kMenuZ);
        JXaction_class::action1(nodes[i], entries[i].delay, true);
    }
}

void PageMain::boundByWindow() {
    // The map reaches the window's own top and bottom, however tall the window.
    minY = kx_view_rt_relate(0, 0).y - kMapHeight;
    maxY = kx_view_origin().y;
    mapLayer->setPosition(clamped(mapLayer->position()));
}

void PageMain::handOver() {
    PlayerRecord& r = *PageData::shareData();
    if (r.mapFlags & 2) {
        KXSprite* banner = screen::picture("p3-08-05.png");
        banner->setPosition(kx_pos_mm(0, 0));
        addChild(banner, kRegionBannerZ);
        banner->runAction(glint::Sequence::create(
            {glint::ScaleTo::create(0.15f, 1.3f), glint::ScaleTo::create(0.15f, 0.9f),
             glint::ScaleTo::create(0.15f, 1.f), glint::DelayTime::create(2.f),
             glint::FadeOut::create(1.f), glint::RemoveSelf::create()}));
    }
    const int level = std::clamp(r.level, 0, PlayerRecord::kLevels - 1);
    if (r.mapFlags & 1) {
        if (level != 0) arrive();
        r.mapFlags = 0;
    } else if (r.mapFlags & 4) {
        r.mapFlags = 0;
        if (KXMenu* newest = levelButton(std::clamp(r.topLevel, 0, PlayerRecord::kLevels - 1))) {
            screen::makeTintable(newest);
            newest->setColor(screen::kGrey);
            newest->runAction(glint::TintTo::create(1.5f, screen::kWhite));
        }
    }
}

void PageMain::onEnter() {
    // Coming back to the map (a pop from the shop, help or the lives page): the guard is ours
    // again.
    if (guard && guard->parent() != this) guard = hNode::takeOver(this);
    Layer::onEnter();
    refreshWallet();
}

void PageMain::keyBackClicked() { kx_try_pop_scene(this); }

void PageMain::refreshWallet() {
    const PlayerRecord& r = *PageData::shareData();
    if (goldLabel) screen::setNumber(goldLabel, r.gold, kWalletNumberWidth);
    if (jewelLabel) screen::setNumber(jewelLabel, r.jewels, kWalletNumberWidth);
    // Lives come back while the map was away; the label shows them as the rules count them.
    if (livesLabel) screen::setNumber(livesLabel, PageShop::sGetLives(), kWalletNumberWidth);
    for (int s = 0; s < 3; ++s) {
        const int k = panelBooster[s];
        if (k < 0 || k > 5) continue;
        const bool unlocked = r.boosterUnlocked[k] != 0;
        if (panelLock[s]) panelLock[s]->setVisible(!unlocked);
        if (panelCount[s]) {
            screen::setNumber(panelCount[s], r.boosters[k], kStockNumberWidth);
            panelCount[s]->setVisible(unlocked);
        }
        if (panelBadge[s]) panelBadge[s]->setVisible(unlocked);
    }
}

glint::Point PageMain::clamped(glint::Point p) const {
    // std::clamp needs its lower bound not above the upper one. In x they lie 360 apart; in y this
    // holds while the screen is no taller than the map.
    return glint::Point(std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY));
}

glint::Rect PageMain::signBox(int k) const {
    const glint::Point line =
        mapLayer->position() + glint::Vec2(kMapWidth * 0.5f, kFirstSignLine + kSignStep * k);
    return glint::Rect(line.x - kSignHalfWidth, line.y - kSignBelow, 2.f * kSignHalfWidth,
                       kSignBelow + kSignAbove);
}

float PageMain::walletBottom() const {
    if (!walletPlate_) return kx_view_rt_relate(0, 0).y;
    return walletPlate_->position().y -
           walletPlate_->anchorPoint().y * walletPlate_->contentSize().height;
}

float PageMain::restingY(float y) const {
    // A sign under the row, or peeking out below it, reads as the two run into each other: the
    // map rests lower by as much, the sign just below the row (the signs are far enough apart
    // that the next one down stays clear).
    const float top = kx_view_rt_relate(0, 0).y, limit = walletBottom() - kSignClearance;
    for (int k = 0; k < kSigns; ++k) {
        const float line = y + kFirstSignLine + kSignStep * k;
        if (line + kSignAbove > limit && line - kSignBelow < top) y -= line + kSignAbove - limit;
    }
    return y;
}

KXMenu* PageMain::levelButton(int i) const {
    // A locked level's grey picture carries the same tag i, and the cast is what turns it into
    // null.
    return mapLayer ? dynamic_cast<KXMenu*>(mapLayer->childByTag(i)) : nullptr;
}

KXSprite* PageMain::levelPicture(int i) const {
    return mapLayer ? dynamic_cast<KXSprite*>(mapLayer->childByTag(kPictureTag + i)) : nullptr;
}

void PageMain::liZi(float) {
    glint::ParticleSystem* firework = kx_particle_clone("lizi/huo.plist");
    firework->setAutoRemoveOnFinish(true);
    firework->setPosition(kx_pos_mm(0, 0));
    addChild(firework, kFireworkZ);
    PageData::shareInstance()->save();
}

void PageMain::actionJX(glint::Node* sprite) {
    sprite->setScale(0.f);
    // The pop-in takes 0.9 s in all, and its last step starts the endless swell. The callback
    // captures this, so the page must outlive the action.
    sprite->runAction(glint::Sequence::create(
        {glint::DelayTime::create(0.4f), glint::ScaleTo::create(0.3f, 2.f),
         glint::ScaleTo::create(0.1f, 0.9f), glint::ScaleTo::create(0.1f, 1.f),
         glint::CallWithNode::create([this](glint::Node* n) { actionJX1(n); })}));
}

void PageMain::actionJX1(glint::Node* sprite) {
    sprite->runAction(glint::RepeatForever::create(glint::Sequence::create(
        {glint::ScaleTo::create(0.2f, 1.1f), glint::ScaleTo::create(0.2f, 1.f)})));
}
