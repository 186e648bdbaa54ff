// PageGame: the result panels over the board — pause, the offer to play on, lost — the frame
// every panel shares, and the panel buttons. The won panel's contents are in PageGame_won.cpp.
//
// A panel swallows every touch behind it (a transparent full-screen button at its bottom) and
// holds the board still until a choice closes it; the record is saved as the panel opens.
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

#include <cstdio>

namespace {

constexpr glint::Color3B kPassColour{100, 255, 0};
const char* const kBackground = "p10-02.png1";

// Draw orders on a panel: its touch guard at the bottom, its background, the pictures and
// plates, the choices with their prices, the close button on top.
constexpr int kGuardZ = -9999, kBackgroundZ = -9, kPictureZ = 1, kPlateZ = 2, kChoiceZ = 4,
              kPassPriceZ = 5, kOfferZ = 5, kOfferPriceZ = 7, kCloseZ = 9;

// Touch priorities of a panel: its buttons hear a touch first, then its full-screen guard, which
// swallows it before any button of the display behind (they keep the default -128).
constexpr int kPanelButtonPriority = -131;
constexpr int kPanelGuardPriority = -130;

}  // namespace

// A button of the panel p, placed against its background bg.
KXMenu* PageGame::panelButton(glint::Layer* p, glint::Node* bg, const char* frame, int tag, int z) {
    KXMenu* button = KXMenu::create(
        nullptr, frame, this,
        menu_new_selector(__FILE__, __LINE__, "overCall", kxmenu_selector(PageGame::overCall)));
    button->setKXMenuPriority(kPanelButtonPriority);
    kx_a_to_b(kBackground, bg, frame, button);
    p->addChild(button, z, tag);
    return button;
}

// A picture of the panel p, placed against its background bg.
KXSprite* PageGame::panelPicture(glint::Layer* p, glint::Node* bg, const char* frame, int z) {
    KXSprite* picture = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
    kx_a_to_b(kBackground, bg, frame, picture);
    p->addChild(picture, z);
    return picture;
}

void PageGame::OverLayer() {
    if (!panelDim) {
        panelDim = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 255});
        addChild(panelDim, Z::kPanelDim);
        edges_->cover(panelDim);
    }
    panelDim->stopAllActions();
    panelDim->setVisible(true);
    panelDim->setOpacity(0);
    panelDim->runAction(glint::FadeTo::create(0.5f, 128));

    attempt_.keepBestScore(*PageData::shareData());

    glint::Layer* p = glint::Layer::create();
    KXMenu* guard = KXMenu::create(
        nullptr, "p10-01.png", this,
        menu_new_selector(__FILE__, __LINE__, "nothing", kxmenu_selector(PageGame::nothing)));
    guard->setKXMenuPriority(kPanelGuardPriority);
    guard->setScale(1.2f);
    guard->setPosition(kx_pos_mm(0, 0));
    for (glint::Sprite* image : {guard->getNormalSprite(), guard->getSelectedSprite()})
        if (image) image->setOpacity(0);
    p->addChild(guard, kGuardZ, kPanelGuardTag);
    coverWithGuard(p);
    KXSprite* bg = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, kBackground);
    p->addChild(bg, kBackgroundZ);
    KXMenu* close = KXMenu::create(
        nullptr, "p10-01.png1", this,
        menu_new_selector(__FILE__, __LINE__, "overBack", kxmenu_selector(PageGame::overBack)));
    close->setKXMenuPriority(kPanelButtonPriority);
    kx_a_to_b(kBackground, bg, "p10-01.png1", close);
    p->addChild(close, kCloseZ, panelKind);
    JXaction_class::lizi(p, close->position(), kCloseZ);

    priceLabel_ = nullptr;
    switch (panelKind) {
        case PanelKind::kPause: openPauseItems(p, bg); break;
        case PanelKind::kWon: openWonItems(p, bg); break;
        case PanelKind::kOffer: openOfferItems(p, bg); break;
        default: openLostItems(p, bg); break;
    }
    // Whichever way the panel came (the wheel's lost panel included), nothing behind it moves.
    holdBoard();

    if (panelLayer) panelLayer->removeFromParent();
    panelLayer = p;
    p->setPosition(0, 0);
    p->setScale(0.f);
    p->runAction(glint::Sequence::create({glint::ScaleTo::create(0.1f, 1.2f),
                                          glint::ScaleTo::create(0.1f, 0.9f),
                                          glint::ScaleTo::create(0.1f, 1.f)}));
    addChild(p, Z::kPanel);
    panelOpen = 1;
    PageData::shareInstance()->save();
}

void PageGame::openPauseItems(glint::Layer* p, glint::Node* bg) {
    hNode::s_fsPM(screen::Effect::kPause);
    holdBoard();
    panelPicture(p, bg, "p12-01.png1", kPictureZ);
    static constexpr const char* kButtons[3] = {"p12-02.png1", "p12-03.png1", "p12-04.png1"};
    for (int i = 0; i < 3; ++i) {
        KXMenu* button = panelButton(p, bg, kButtons[i], kResumeTag + i, kChoiceZ);
        JXaction_class::lizi(p, button->position(), kChoiceZ);
    }
}

void PageGame::openOfferItems(glint::Layer* p, glint::Node* bg) {
    hNode::s_fsPM(screen::Effect::kStopped);
    holdBoard();
    panelPicture(p, bg, kBackground, kPictureZ);
    panelPicture(p, bg, attempt_.mode() == LevelMode::kItems ? "p15-02.png1" : "p15-01.png1",
                 kPictureZ);
    KXMenu* playOnButton = panelButton(p, bg, "p15-03.png1", kPlayOnTag, kOfferZ);
    char text[16];
    std::snprintf(text, sizeof text, "%u", attempt_.playOnPrice());
    KXLabelBMFont* price = KXLabelBMFont::create(text, screen::kBigFont);
    price->setColor(screen::kWhite);
    screen::fitWidth(price, kPriceWidth);
    price->setPosition(playOnButton->position().x + 58, playOnButton->position().y);
    p->addChild(price, kOfferPriceZ);
    priceLabel_ = price;
    priceColour_ = screen::kWhite;
    panelButton(p, bg, "p15-04.png1", kDeclineTag, kOfferZ);
}

void PageGame::openLostItems(glint::Layer* p, glint::Node* bg) {
    hNode::s_fsPM(screen::Effect::kStopped);
    PageShop::sSubLives();
    up_myts();
    panelPicture(p, bg, "p16-01.png1", kPictureZ);
    KXSprite* face = panelPicture(p, bg, "p16-02.png1", kPictureZ);
    KXSprite* twin = panelPicture(p, bg, "p16-03.png1", kPictureZ);
    twin->setVisible(false);
    face->runAction(glint::RepeatForever::create(
        glint::Sequence::create({glint::MoveBy::create(0.2f, glint::Vec2(-5, 0)),
                                 glint::MoveBy::create(0.2f, glint::Vec2(5, 0))})));
    twin->runAction(glint::RepeatForever::create(
        glint::Sequence::create({glint::MoveBy::create(0.2f, glint::Vec2(5, 0)),
                                 glint::MoveBy::create(0.2f, glint::Vec2(-5, 0))})));
    KXSprite* plate = panelPicture(p, bg, "p16-06.png1", kPlateZ);
    char text[16];
    std::snprintf(text, sizeof text, "%d", attempt_.level() + 1);
    KXLabelBMFont* level = KXLabelBMFont::create(text, screen::kBigFont);
    level->setColor(screen::kWhite);
    screen::fitWidth(level, kPlateNumberWidth);
    level->setPosition(plate->position().x + 170, plate->position().y - 5);
    p->addChild(level, kPlateZ);
    KXMenu* pass = panelButton(p, bg, "p16-04.png1", kPassTag, kChoiceZ);
    std::snprintf(text, sizeof text, "%u", getPassJewe());
    KXLabelBMFont* price = KXLabelBMFont::create(text, screen::kSmallFont);
    price->setColor(kPassColour);
    screen::fitWidth(price, kPriceWidth, 1.2f);
    price->setPosition(pass->position().x + 25, pass->position().y - 27);
    p->addChild(price, kPassPriceZ);
    priceLabel_ = price;
    priceColour_ = kPassColour;
    panelButton(p, bg, "p16-05.png1", kLostAgainTag, kChoiceZ);
}

void PageGame::holdBoard() { board->pauseSchedulerAndActions(); }

// ---------------------------------------------------------------------------------------------
// The panel's buttons

void PageGame::overCall(KXMenu* button) {
    if (!lock_menu()) return;
    panelOpen = 0;
    switch (button->tag()) {
        case kResumeTag: resume(); break;
        case kRestartTag:
            panelDim->setOpacity(0);
            closePanel();
            board->newData();
            attempt_.restart();
            break;
        case kPauseMapTag: goToMap(); break;
        case kWonAgainTag:
        case kLostAgainTag: playAgain(); break;
        case kNextTag: nextLevel(); break;
        case kPlayOnTag: playOn(); break;
        case kDeclineTag: decline(); break;
        case kPassTag: pass(); break;
        default: break;
    }
}

void PageGame::overBack(KXMenu* button) {
    if (!lock_menu()) return;
    panelOpen = 0;
    switch (button->tag()) {
        case PanelKind::kPause: resume(); break;
        case PanelKind::kOffer: decline(); break;
        default: goToMap(); break;
    }
}

void PageGame::nothing(KXMenu*) {}

void PageGame::overResume() { board->resumeSchedulerAndActions(); }

// The board stays paused for 0.5 seconds, twice the 0.25 that closePanel takes, so it starts
// moving after the panel has gone.
void PageGame::resume() {
    panelDim->setOpacity(0);
    closePanel();
    scheduleOnce(
        glint::ScheduleKey::named("overResume"), [this](float) { overResume(); }, 0.5f);
}

void PageGame::decline() {
    panelKind = PanelKind::kLost;
    OverLayer();
}

void PageGame::closePanel() {
    if (!panelLayer) return;
    // Ends the opening bounce, which would otherwise go on setting the scale against the shrink,
    // and the panel's delayed sounds too.
    panelLayer->stopAllActions();
    // Shrunk away, the panel is neither drawn nor touched (its guard no longer covers the
    // board).
    panelLayer->runAction(glint::ScaleTo::create(0.25f, 0.f));
}

void PageGame::playOn() {
    if (!attempt_.payPlayOn(*PageData::shareData())) return tooFewJewels();
    up_myts();
    auto* label = static_cast<KXLabelBMFont*>(topLayer->childByTag(kExtensionTag));
    if (!label) {
        label = KXLabelBMFont::create("", screen::kSmallFont);
        topLayer->addChild(label, Z::kFlying, kExtensionTag);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", getAddTs(false));
    label->setString(text);
    label->stopAllActions();
    label->setVisible(true);
    label->setOpacity(255);
    label->setScale(1.f);
    label->setColor(screen::kWhite);
    // From the middle of the screen, wherever the bar stands.
    const glint::Point centre = topLayer->convertToNodeSpace(kx_pos_mm(0, 0));
    label->setPosition(centre.x, centre.y - 5);
    label->runAction(glint::Spawn::create(
        {glint::Sequence::create(
             {glint::ScaleTo::create(0.5f, 2.f), glint::ScaleTo::create(0.5f, 1.f)}),
         glint::MoveTo::create(1.f, budgetLabel->position()),
         glint::Sequence::create({glint::TintTo::create(0.25f, glint::Color3B{0, 255, 0}),
                                  glint::TintTo::create(0.25f, glint::Color3B{0, 0, 255}),
                                  glint::TintTo::create(0.25f, glint::Color3B{255, 0, 0}),
                                  glint::TintTo::create(0.25f, glint::Color3B{127, 127, 127})})}));
    label->runAction(
        glint::Sequence::create({glint::DelayTime::create(1.f), glint::Hide::create()}));
    resume();
    PageData::shareInstance()->save();
}

void PageGame::tooFewJewels() {
    // Nothing is spent and the panel stays; the price blinks red so the player sees why.
    if (!priceLabel_) return;
    const glint::Color3B own = priceColour_;
    priceLabel_->stopAllActions();
    priceLabel_->setColor(own);
    priceLabel_->runAction(
        glint::Repeat::create(glint::Sequence::create({glint::TintTo::create(0.15f, screen::kRed),
                                                       glint::TintTo::create(0.15f, own)}),
                              2));
}

void PageGame::pass() {
    PlayerRecord& r = *PageData::shareData();
    const std::optional<LevelAttempt::Progress> made = attempt_.pass(r);
    if (!made) return tooFewJewels();
    if (made->newRegion) hNode::s_fsPM(screen::Effect::kNewRegion);
    if (made->unlocked >= 0) {
        // The level screen goes for good: the unlock notice opens over the map, and closing it
        // leaves the player on the map with nothing of the level beneath.
        nextLevelRecorded();
        return goToMapWithNotice(PageShop::kNoticePage + made->unlocked);
    }
    nextLevel();
}

void PageGame::playAgain() {
    if (PageShop::sGetLives() >= 1) return replayLevel(setup_);
    PageData::shareData()->outOfLives = 1;
    openLivesPage();
}

void PageGame::nextLevel() {
    nextLevelRecorded();
    goToMap();
}

void PageGame::nextLevelRecorded() {
    PlayerRecord& r = *PageData::shareData();
    const int L = attempt_.level();
    if (L <= 103) r.level = L + 1;
    r.mapFlags |= 1;
    PageData::shareInstance()->save();
}
