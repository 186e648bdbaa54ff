// PageGame: the won panel — the stars, best results and rewards the level attempt paid out — and
// what the progress to the next level shows (a new region's sound, a booster's unlock notice).
#include "PageGame.h"
#include "screen_parts.h"

#include "PageShop.h"
#include "board/JXaction_class.h"
#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level_exits.h"
#include "record/PageData.h"
#include "screen_parts.h"

#include "glint/actions.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr glint::Color3B kBestColour{247, 116, 255};

// Draw orders on the won panel: the plates, the star slots and the level's number on its
// plate, the stars and the statistics, the sparkles and the buttons, the title on top.
constexpr int kPlateZ = 2, kSlotsZ = 3, kPlateTextZ = 3, kStarZ = 4, kStatZ = 4, kTrailZ = 5,
              kButtonZ = 5, kTitleZ = 9;

glint::FiniteTimeAction* soundAfter(PageGame* page, float delay, int n) {
    // The sound number is packed into the pointer argument and unpacked by playmusic_xx. The wait
    // runs on the panel, so it ends when closePanel stops the panel's actions.
    return glint::Sequence::create(
        {glint::DelayTime::create(delay),
         glint::CallWithData::create(
             [page](glint::Node* node, void* d) { page->playmusic_xx(node, d); },
             reinterpret_cast<void*>(static_cast<intptr_t>(n)))});
}

}  // namespace

void PageGame::openWonItems(glint::Layer* p, glint::Node* bg) {
    p->runAction(soundAfter(this, 1.8f, screen::Effect::kWon));

    // The level pays out once, here; the panel shows what it paid.
    const LevelAttempt::Award paid = attempt_.award(*PageData::shareData());
    showProgress(paid.progress);
    const int s = paid.stars;
    const int L = attempt_.level();

    panelPicture(p, bg, "p14-01.png1", kTitleZ);
    // Stars 3, 2, 1: each pops in later than the one below it, its sparkle flying to it from the
    // star the player earned on the bar.
    static constexpr const char* kStars[3] = {"p11-12.png1", "p11-13.png1", "p11-14.png1"};
    for (int n = 3; n >= 1; --n) {
        if (n > s) continue;
        const float t = 0.4f + 0.4f * n;
        KXSprite* star = panelPicture(p, bg, kStars[n - 1], kStarZ);
        star->setScale(0.f);
        star->runAction(glint::Sequence::create(
            {glint::DelayTime::create(t), glint::ScaleTo::create(0.05f, 1.f),
             glint::Call::create([star] {
                 star->runAction(glint::RepeatForever::create(glint::Sequence::create(
                     {glint::ScaleTo::create(0.15f, 1.2f), glint::ScaleTo::create(0.3f, 1.f)})));
             })}));
        p->runAction(soundAfter(this, t, screen::Effect::kFirstStar + n - 1));
        glint::ParticleSystem* trail = kx_particle_clone("xingxing2.plist");
        trail->setAutoRemoveOnFinish(true);
        trail->setPosition(bottomLayer->convertToWorldSpace(starSprites[n - 1]->position()));
        trail->runAction(glint::Sequence::create(
            {glint::DelayTime::create(t - 0.4f), glint::MoveTo::create(0.5f, star->position())}));
        p->addChild(trail, kTrailZ);
    }
    // The bar's own sparkles of stars 3 and 2 end; star 1's plays on.
    for (int n : {3, 2}) {
        if (glint::ParticleSystem* spark = starSparks_[n - 1].get()) {
            spark->resetSystem();
            spark->stopSystem();
        }
    }
    if (s >= 1) hNode::s_fsPM(screen::Effect::kFirstStar);

    KXSprite* slots = panelPicture(p, bg, "p11-11.png1", kSlotsZ);
    slots->setScale(0.f);
    slots->runAction(glint::Sequence::create(
        {glint::DelayTime::create(0.3f), glint::ScaleTo::create(0.25f, 1.f)}));

    KXSprite* plate = panelPicture(p, bg, "p14-02.png1", kPlateZ);
    char text[24];
    std::snprintf(text, sizeof text, "%d", L + 1);
    KXLabelBMFont* level = KXLabelBMFont::create(text, screen::kBigFont);
    level->setColor(screen::kYellow);
    screen::fitWidth(level, kPlateNumberWidth, 1.2f);
    level->setPosition(plate->position().x + 155, plate->position().y - 5);
    p->addChild(level, kPlateTextZ);

    const bool moves = attempt_.mode() == LevelMode::kItems;
    KXSprite* stats = panelPicture(p, bg, moves ? "p14-04.png1" : "p14-03.png1", kPlateZ);
    kx_a_to_b("p10-02.png1", bg, "p14-03.png1", stats);
    const uint32_t used = attempt_.usedShown();
    struct Line {
        float dx, dy;
        glint::Color3B colour;
    };
    // Room in the plate's fields for the time, score and best, and beside the coin and the gem.
    static constexpr float kStatsWidth[5] = {190, 190, 190, 145, 115};
    static constexpr Line kLines[5] = {{50, 95, screen::kYellow},
                                       {50, 37, screen::kYellow},
                                       {50, -45, kBestColour},
                                       {-75, -95, screen::kYellow},
                                       {125, -95, screen::kYellow}};
    for (int i = 0; i < 5; ++i) {
        switch (i) {
            case 0:
                if (moves) std::snprintf(text, sizeof text, "%u", used);
                else std::snprintf(text, sizeof text, "%02u:%02u", used / 60, used % 60);
                break;
            case 1: std::snprintf(text, sizeof text, "%u", attempt_.score()); break;
            case 2: std::snprintf(text, sizeof text, "%u", paid.bestScore); break;
            case 3: std::snprintf(text, sizeof text, "%d", paid.gold); break;
            default: std::snprintf(text, sizeof text, "%d", paid.jewels); break;
        }
        KXLabelBMFont* label = KXLabelBMFont::create(text, screen::kSmallFont);
        label->setAnchorPoint(glint::Point(0.f, 0.5f));
        screen::fitWidth(label, kStatsWidth[i], 1.3f);
        label->setColor(kLines[i].colour);
        label->setPosition(stats->position().x + kLines[i].dx, stats->position().y + kLines[i].dy);
        p->addChild(label, kStatZ);
    }
    // The wallet behind the panel shows what the player has now.
    up_myts();

    for (auto [frame, tag] :
         {std::pair{"p14-05.png1", int(kWonAgainTag)}, std::pair{"p14-06.png1", int(kNextTag)}}) {
        KXMenu* button = panelButton(p, bg, frame, tag, kButtonZ);
        JXaction_class::lizi(p, button->position(), kButtonZ);
    }
}

void PageGame::pd_uloce_prop() { showProgress(attempt_.recordProgress(*PageData::shareData())); }

void PageGame::showProgress(const LevelAttempt::Progress& made) {
    if (made.newRegion) hNode::s_fsPM(screen::Effect::kNewRegion);
    // The unlock notice opens over this screen and comes back to it.
    if (made.unlocked >= 0)
        pushShop(PageShop::kNoticePage + made.unlocked, PageShop::kReturnToLevel);
}
