// PageGame: the booster bar — a press, its feedback on the screen, the shop for a locked or
// empty booster — and the introductions that teach the boosters of the bar (4 to 6).
#include "PageGame.h"
#include "screen_parts.h"

#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level_exits.h"
#include "record/PageData.h"

#include "glint/actions.h"
#include "glint/clock.h"

#include <cstdio>

// A booster press is handled in one of two ways. While an introduction runs, the taught booster is
// used without the record's checks and the introduction moves on; otherwise the record sends the
// player to a shop or lets the board try the booster, and a label shows the result. The labels and
// their motions are built once and reused, so buildFeedback must run before the first press. An
// introduction's state is tipStep plus the tip nodes, set by _begin_ts and cleared by _end_ts.
int64_t PageGame::s_lastTryLater = 0;

namespace {

// The feedback label of `tag` in `layer`, shown.
KXLabelBMFont* feedbackLabel(glint::Layer* layer, int tag) {
    // The child is used without a null check, so the tag must be one that buildFeedback added.
    // Stopping its actions lets the shared action start again and ends a motion still under way;
    // the caller then resets the opacity, scale or position it left behind.
    auto* label = static_cast<KXLabelBMFont*>(layer->childByTag(tag));
    label->stopAllActions();
    label->setVisible(true);
    return label;
}

}  // namespace

// The button's tag is the booster's index, 0 to 5, and introduction step n teaches booster n - 1.
void PageGame::callprop(KXMenu* button) {
    const int k = button->tag();
    if (k < 0 || k > 5) return;
    if (tipStep >= 4) {
        hNode::s_fsPM(screen::Effect::kClick);
        // Bit 16 marks a step whose booster has been pressed: step 4 becomes 20, still at least 4,
        // so later presses click and stop here until _end_ts clears the step.
        if (tipStep & 16) return;
        if (k == static_cast<int>(tipStep) - 1) {
            board->use_prop(k);
            if (k == 4) {
                // The badge lies in topLayer but the sunburst and label are added to the page,
                // hence the conversion.
                const glint::Point badge = topLayer->convertToWorldSpace(doubleBadge->position());
                KXSprite* sunburst = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p34-15.png");
                sunburst->setAnchorPoint(glint::Point(0.5f, -0.3f));
                sunburst->setPosition(badge);
                sunburst->runAction(
                    glint::RepeatForever::create(glint::RotateBy::create(1.f, 360.f)));
                addChild(sunburst, Z::kIntroTop);
                tipSunburst = sunburst;
                KXLabelBMFont* x2 = KXLabelBMFont::create("x2", screen::kSmallFont);
                x2->setColor(screen::kGreen);
                x2->setPosition(badge.x, badge.y - 5);
                addChild(x2, Z::kIntroTop);
                tipLabel = x2;
                doubleBadge->setVisible(true);
                scheduleOnce(
                    glint::ScheduleKey::named("endIntro"), [this](float) { _end_ts(); }, 3.f);
            } else if ((tipStep == 4 || tipStep == 6) && tipDim) {
                // The board is lit again for the player's part; the HUD stays dark.
                reorderChild(tipDim, 2);
            }
            // Nulling the members here keeps _end_ts from removing the same nodes again.
            for (glint::Node** node : {&tipPicture, &tipHand}) {
                if (*node) (*node)->removeFromParent();
                *node = nullptr;
            }
            tipStep |= 16;
            return;
        }
    } else if (!lock_menu()) {
        return;
    }

    panelOpen = 0;
    PlayerRecord& r = *PageData::shareData();
    // Locked is tested before empty: locked booster 2 opens shop 22, an unlocked one with none
    // left opens shop 6.
    if (!r.boosterUnlocked[k]) return pushShop(20 + k, 1);
    if (r.boosters[k] <= 0) return pushShop(4 + k, 1);
    if (attempt_.over()) return;
    if (board->use_prop(k) == 1) {
        // Bit k + 1 has the number of the step that teaches this booster: index 3 sets bit 4.
        r.tipsDone |= 1u << (k + 1);
        showUsed();
    } else {
        showFailed(button);
    }
}

void PageGame::buildFeedback() {
    // The bar's answers to a press, their motions and the click of a press are made ready with
    // the bar, so that pressing a booster allocates nothing.
    hNode::s_preloadPM(0);
    static constexpr struct {
        int tag;
        const char* text;
    } kLabels[3] = {
        {kUsedTag, "successful use!"}, {kFailedTag, "Use Failed"}, {kTryLaterTag, "Try Later!"}};
    for (const auto& l : kLabels) {
        KXLabelBMFont* label = KXLabelBMFont::create(l.text, screen::kSmallFont);
        // On a plate of its own: the bar's answers show over the booster buttons.
        screen::putOnPlate(label, "p5-20.png", glint::Vec2(14.f, 5.f));
        label->setVisible(false);
        topLayer->addChild(label, Z::kFlying, l.tag);
    }
    // The used label shows for 0.6 seconds in all, the failed one for a full second.
    usedFade_ =
        glint::Sequence::create({glint::FadeIn::create(0.1f), glint::DelayTime::create(0.4f),
                                 glint::FadeOut::create(0.1f)});
    failedFade_ =
        glint::Sequence::create({glint::ScaleTo::create(0.5f, 1.2f), glint::FadeOut::create(0.5f)});
    laterFlight_ = glint::MoveBy::create(3.f, glint::Vec2(-1280, 0));
}

void PageGame::showUsed() {
    KXLabelBMFont* label = feedbackLabel(topLayer, kUsedTag);
    label->setColor(screen::kGreen);
    const glint::Point bar = topLayer->childByTag(kBoosterBarTag)->position();
    label->setPosition(bar.x, bar.y - 5);
    label->setScale(1.f);
    // Starts transparent because usedFade_ begins with a fade in.
    label->setOpacity(0);
    label->runAction(usedFade_.get());
}

void PageGame::showFailed(KXMenu* button) {
    KXLabelBMFont* failed = feedbackLabel(topLayer, kFailedTag);
    failed->setColor(screen::kRed);
    failed->setPosition(topLayer->childByTag(kBoosterBarTag)->position());
    // The previous run ended faded out and enlarged, so both opacity and scale are reset before
    // the action grows it from 0.2 to 1.2.
    failed->setOpacity(255);
    failed->setScale(0.2f);
    failed->runAction(failedFade_.get());

    const int64_t now = glint::wallClockMicros() / 1000000;
    // Whole seconds are compared: after a label at 100, one at 103 is refused and one at 104 is
    // shown. That leaves more than three seconds between two starts, enough for the three-second
    // flight to finish. The time is static, so it also holds across pages.
    if (now <= s_lastTryLater + 3) return;
    s_lastTryLater = now;
    KXLabelBMFont* later = feedbackLabel(topLayer, kTryLaterTag);
    later->setColor(screen::kGreen);
    later->setOpacity(255);
    later->setAnchorPoint(glint::Point(0.f, 0.5f));
    // The left edge starts at x 800 and the flight of -1280 carries it to -480.
    later->setPosition(800, button->position().y - 5);
    later->runAction(laterFlight_.get());
}

// ---------------------------------------------------------------------------------------------
// Introductions on the bar

void PageGame::_begin_ts(int j) {
    // Steps outside 4 to 6 only record the step and set the lock; they build no nodes here.
    tipStep = static_cast<uint32_t>(j);
    menuLock = 1;
    if (j <= 3 || j > 6) return;
    tipDim = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 196});
    addChild(tipDim, Z::kIntroDim);
    kx_cover_view(tipDim);

    char frame[16];
    std::snprintf(frame, sizeof frame, "p8-%02d.png1", j + 1);
    KXSprite* picture = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
    tipTarget = topLayer->childByTag(j - 1);
    const glint::Point base = topLayer->position();
    // The picture is a child of the page, so topLayer's position is added to lay it over the real
    // button. Without such a button the frame's own point is used.
    picture->setPosition(base + (tipTarget ? tipTarget->position() : kx_point_of(frame)));
    addChild(picture, Z::kIntroPicture);
    tipPicture = picture;

    KXSprite* hand = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p34-14.png");
    const glint::Point at = picture->position();
    hand->setPosition(at.x, at.y - 70);
    hand->runAction(glint::RepeatForever::create(
        glint::Sequence::create({glint::MoveTo::create(0.3f, glint::Point(at.x, at.y - 40)),
                                 glint::MoveTo::create(0.3f, glint::Point(at.x, at.y - 70))})));
    addChild(hand, Z::kIntroTop);
    tipHand = hand;
}

void PageGame::_end_ts() {
    if (tipStep == 0) return;
    menuLock = 0;
    // tipTarget is left out because it is the bar's own button: it is only forgotten, never
    // removed.
    for (glint::Node* node :
         {static_cast<glint::Node*>(tipDim), tipPicture, tipLabel, tipSunburst, tipHand})
        if (node) node->removeFromParent();
    tipDim = nullptr;
    tipPicture = tipLabel = tipSunburst = tipHand = nullptr;
    tipTarget = nullptr;
    tipStep = 0;
    board->end_ts();
}
