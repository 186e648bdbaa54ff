// PageGame: building the heads-up display — the two bars and the board between them, the
// counters, the wallet, the booster bar, the star progress and the bottom row.
//
// The bars are placed against two hidden anchors (the top bar's at the top of the canvas, the
// bottom bar's at its bottom); every button and plate keeps its designed distance from its
// bar's anchor (kx_a_to_b). The board fills the span between the anchors, so it has the rows
// and the place the design gives it on every window; the bars then move to the window's own
// top and bottom (PageGame_edges.cpp). Where the span is shorter than the board's rows (a
// canvas of another size), the board is drawn smaller to fit instead of running under the
// bars.
#include "PageGame.h"
#include "screen_parts.h"

#include "board/JXaction_class.h"
#include "board/game.h"
#include "kexovo.h"
#include "record/PageData.h"

#include "glint/actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const char* const kTopAnchor = "p5-02.png1";
const char* const kBottomAnchor = "p5-03.png1";

void anchorLeftMiddle(glint::Node* node) { node->setAnchorPoint(glint::Point(0.f, 0.5f)); }

// "p5-10.png1" with its fifth character replaced by digit: the star and bottom-row frames.
void starBarFrame(char (&name)[16], int digit) {
    std::snprintf(name, sizeof name, "p5-10.png1");
    name[4] = static_cast<char>('0' + digit);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The bars and the board

void PageGame::buildBars() {
    KXSprite* background = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p5-01.png");
    // The board's frame is drawn in it, round the board's place on the canvas.
    background->setPosition(kx_pos_mm(0, 0));
    addChild(background, Z::kBackground);
    background_ = background;

    // The bottom bar's pictures come from the background's sheet: drawn first, they join its
    // draw call.
    bottomLayer = glint::Layer::create();
    addChild(bottomLayer, Z::kBars);
    topLayer = glint::Layer::create();
    addChild(topLayer, Z::kBars);

    topAnchor = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, kTopAnchor);
    const glint::Point mt = kx_pos_mt(0, 0);
    topAnchor->setPosition(mt.x, mt.y - topAnchor->contentSize().height * 0.5f);
    topAnchor->setVisible(false);
    topLayer->addChild(topAnchor, Z::kAnchor);
    bottomAnchor = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, kBottomAnchor);
    const glint::Point mb = kx_pos_mb(0, 0);
    bottomAnchor->setPosition(mb.x, mb.y + bottomAnchor->contentSize().height * 0.5f);
    bottomAnchor->setVisible(false);
    bottomLayer->addChild(bottomAnchor, Z::kAnchor);
    splitBottomPlate();

    float T = topAnchor->position().y - topAnchor->contentSize().height * 0.5f;
    float B = bottomAnchor->position().y + bottomAnchor->contentSize().height * 0.5f;
    // The board shows only between the bars: pieces entering from above pass under the top
    // bar, bursts falling from the bottom row go under the bottom bar.
    const glint::Point vo = kx_view_origin();
    KXLayerRect* between = between_ =
        KXLayerRect::create(vo.x, B - 2, kx_view_size().width, T - B + 4);
    addChild(between, Z::kBoard);
    if (B - T < 720) {
        bottomLayer->setPosition(bottomLayer->position().x, bottomLayer->position().y - 2);
        topLayer->setPosition(topLayer->position().x, topLayer->position().y + 2);
        T = T - 4 - 15;
        B = B + 2 - 15;
    }
    const int top = static_cast<int>(T), bottom = static_cast<int>(B);
    mGame::setScopeY(bottom, top);
    board = mGame::create(setup_);
    if (!board) return;
    board->setListener(this);
    between->addChild(board);
    fitBoard(bottom, top);
    keepBarsToEdges();
}

void PageGame::fitBoard(int bottom, int top) {
    // At full size the rows stand from half a cell above `bottom` up to `top`.
    constexpr int kCell = BoardLimits::kCellSize, kHalf = kCell / 2;
    const float needed = static_cast<float>(mGame::ghigh * kCell + kHalf);
    const float span = static_cast<float>(top - bottom);
    if (span >= needed) return;
    const float s = span / needed;
    board->setScale(s);
    // The middle of the board: its middle column, halfway up its rows.
    const glint::Point middle(mGame::_ms_orgin.x + (BoardLimits::kColumns / 2) * kCell,
                              mGame::_ms_orgin.y + static_cast<float>((mGame::ghigh - 1) * kHalf));
    const glint::Point wanted(kx_view_origin().x + kx_view_size().width * 0.5f,
                              bottom + static_cast<float>(mGame::ghigh * kHalf + kHalf) * s);
    const glint::Point now = board->convertToWorldSpace(middle);
    board->setPosition(board->position() + (wanted - now));
}

// ---------------------------------------------------------------------------------------------
// Counters

KXLabelBMFont* PageGame::hudLabel(const char* text, glint::Color3B colour) {
    // The longest counter: two numbers of five digits and a slash, or a negative int.
    static constexpr size_t kCounterRoom = 16;
    KXLabelBMFont* label = KXLabelBMFont::create(text, screen::kSmallFont);
    label->setColor(colour);
    label->reserveCharacters(kCounterRoom);
    return label;
}

void PageGame::buildTexts() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", attempt_.level() + 1);
    levelLabel = hudLabel(text, screen::kHudText);
    scoreLabel = hudLabel("", screen::kHudText);
    budgetLabel = hudLabel("", screen::kHudText);
    goalLabel1 = hudLabel("", screen::kHudText);
    for (KXLabelBMFont* l : {levelLabel, scoreLabel, budgetLabel, goalLabel1})
        topLayer->addChild(l, Z::kText);
    doubleBadge = hudLabel("x2", screen::kRed);
    doubleBadge->setVisible(false);
    topLayer->addChild(doubleBadge, Z::kBadge);
    for (KXLabelBMFont* l : {levelLabel, scoreLabel, budgetLabel}) anchorLeftMiddle(l);

    const float cx = kx_pos_mm(0, 0).x;
    const float topY = topAnchor->position().y;
    const int mode = attempt_.mode();
    struct Row {
        float x, level, score, budget, goal;
    };
    static constexpr Row kRows[3] = {
        {-240, 70, -77, -28, 26}, {-260, 70, -78, -28, 23}, {-240, 65, 21, -28, 0}};
    const Row& row = kRows[mode];
    levelLabel->setPosition(cx + row.x, topY + row.level);
    scoreLabel->setPosition(cx + row.x, topY + row.score);
    budgetLabel->setPosition(cx + row.x, topY + row.budget);
    if (mode != LevelMode::kItems) {
        anchorLeftMiddle(goalLabel1);
        goalLabel1->setPosition(cx + row.x, topY + row.goal);
    } else {
        goalLabel2 = hudLabel("", screen::kHudText);
        topLayer->addChild(goalLabel2, Z::kText);
        itemKinds_[0] = board->itemKind(true);
        itemKinds_[1] = board->itemKind(false);
        const float xs[2] = {49, 160};
        KXLabelBMFont* labels[2] = {goalLabel1, goalLabel2};
        for (int i = 0; i < 2; ++i) {
            char frame[24];
            std::snprintf(frame, sizeof frame, "p6-%02d.png", itemKinds_[i] + 1);
            KXSprite* picture = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
            picture->setScale(0.8f);
            picture->setPosition(xs[i], topY - 63);
            topLayer->addChild(picture, Z::kGoalPicture);
            KXLabelBMFont* label = labels[i];
            label->setAnchorPoint(glint::Point(0.f, 0.5f));
            label->setPosition(
                picture->position().x + picture->contentSize().width * 0.5f * picture->scaleX(),
                picture->position().y);
            label->setScale(0.8f);
            label->setColor(screen::kWhite);
        }
    }

    static constexpr const char* kPanels[3] = {"p5-04.png", "p5-05.png", "p5-06.png"};
    static constexpr float kPanelShift[3] = {-6, -20, 0};
    KXSprite* panel = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, kPanels[mode]);
    panel->setPosition(topAnchor->position().x + kPanelShift[mode], topAnchor->position().y);
    topLayer->addChild(panel, Z::kModePanel);
    continueBackdrop(panel);

    doubleBadge->setPosition(scoreLabel->position().x + 10, scoreLabel->position().y);
    buildBudgetBlinks();
}

// ---------------------------------------------------------------------------------------------
// Wallet

void PageGame::buildWallet() {
    static constexpr const char* kFrames[3] = {"p5-07.png1", "p5-08.png1", "p5-09.png1"};
    // The numbers stand in the middle of the field right of each plate's icon.
    static constexpr float kLabelShift[3][2] = {
        {kWalletNumberShift, -5}, {kWalletNumberShift, -5}, {kWalletNumberShift, -5}};
    KXLabelBMFont** labels[3] = {&livesLabel, &goldLabel, &jewelLabel};
    for (int i = 0; i < 3; ++i) {
        KXMenu* button = KXMenu::create(
            nullptr, kFrames[i], this,
            menu_new_selector(__FILE__, __LINE__, "MenuCall", kxmenu_selector(PageGame::MenuCall)));
        kx_a_to_b(kTopAnchor, topAnchor, kFrames[i], button);
        topLayer->addChild(button, Z::kWallet, kLivesTag + i);
        KXLabelBMFont* label = hudLabel("", screen::kWhite);
        label->setPosition(button->position().x + kLabelShift[i][0],
                           button->position().y + kLabelShift[i][1]);
        topLayer->addChild(label, Z::kText);
        *labels[i] = label;
        JXaction_class::lizi(topLayer, button->position(), Z::kText);
    }
}

// ---------------------------------------------------------------------------------------------
// Booster bar

void PageGame::buildBoosterBar() {
    const PlayerRecord& r = *PageData::shareData();
    KXSprite* bar = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p8-01.png1");
    kx_a_to_b(kTopAnchor, topAnchor, "p8-01.png1", bar);
    bar->setPosition(bar->position().x + 5, bar->position().y);
    topLayer->addChild(bar, Z::kBoosterBar, kBoosterBarTag);

    for (int k = 0; k < 6; ++k) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "p8-%02d.png1", k + 2);
        KXMenu* button = KXMenu::create(
            nullptr, frame, this,
            menu_new_selector(__FILE__, __LINE__, "callprop", kxmenu_selector(PageGame::callprop)));
        kx_a_to_b(kTopAnchor, topAnchor, frame, button);
        const glint::Point at(button->position().x + 5, button->position().y);
        button->setPosition(at);
        topLayer->addChild(button, Z::kBooster, k);
        JXaction_class::action1(button, 0.1f * k, true);
        JXaction_class::lizi(topLayer, at, Z::kBooster);

        KXLabelBMFont* count = hudLabel("", screen::kWhite);
        count->setScale(0.75f);
        count->setPosition(at.x + 10, at.y - 45);
        count->setVisible(r.boosterUnlocked[k] != 0);
        topLayer->addChild(count, Z::kStock);
        boosterCountLabels[k] = count;

        if (!r.boosterUnlocked[k]) {
            KXSprite* lock = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p11-15.png");
            lock->setScale(0.75f);
            lock->setAnchorPoint(glint::Point(0.5f, 0.9f));
            lock->setPosition(at.x + 15, at.y - 15);
            std::vector<glint::FiniteTimeAction*> swing = {glint::DelayTime::create(0.4f * k),
                                                           glint::DelayTime::create(0.4f * (5 - k)),
                                                           glint::RotateTo::create(0.15f, 30.f)};
            for (float angle : {-30.f, 30.f, -30.f, 30.f, -30.f, 30.f, -30.f})
                swing.push_back(glint::RotateTo::create(0.3f, angle));
            swing.push_back(glint::RotateTo::create(0.15f, 0.f));
            lock->runAction(glint::RepeatForever::create(glint::Sequence::create(swing)));
            topLayer->addChild(lock, Z::kLock);
            JXaction_class::action1(lock, 0.1f * k, true);
            boosterLocks[k] = lock;
        }
        if (k < 3) {
            KXLabelBMFont* queued = hudLabel("", screen::kYellow);
            queued->setScale(0.75f);
            queued->setPosition(at.x + 20, at.y + 25);
            topLayer->addChild(queued, Z::kQueued);
            JXaction_class::action1(queued, 0.1f * k, true);
            queuedLabels[k] = queued;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Star progress and the bottom row

void PageGame::buildStars() {
    char frame[16];
    starBarFrame(frame, 0);
    starBar = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
    kx_a_to_b(kBottomAnchor, bottomAnchor, frame, starBar);
    bottomLayer->addChild(starBar);
    for (int i = 0; i < 3; ++i) {
        starBarFrame(frame, i + 1);
        KXSprite* star = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frame);
        kx_a_to_b(kBottomAnchor, bottomAnchor, frame, star);
        star->setVisible(false);
        bottomLayer->addChild(star);
        starSprites[i] = star;
        starPulses_[i] = glint::RepeatForever::create(glint::Sequence::create(
            {glint::ScaleTo::create(0.3f, 1.f), glint::ScaleTo::create(0.15f, 1.2f)}));
        // The sparkle of an earned star waits on the bar, its effect over before it began.
        glint::ParticleSystem* spark = kx_particle_clone("xingxing.plist");
        spark->setPosition(star->position());
        spark->stopSystem();
        bottomLayer->addChild(spark, Z::kStarSpark);
        starSparks_[i] = spark;
    }
}

void PageGame::buildBottomRow() {
    const bool sound = PageData::shareData()->sound != 0;
    for (int i = 0; i < 6; ++i) {
        // Share and more games only where the settings give them what they need.
        if (kMapTag + i == kShareTag && !kx_share_is_set()) continue;
        if (kMapTag + i == kMoreTag && !kx_moreapps_is_set()) continue;
        char frame[16];
        starBarFrame(frame, i + 4);
        KXMenu* button = KXMenu::create(
            nullptr, frame, this,
            menu_new_selector(__FILE__, __LINE__, "MenuCall", kxmenu_selector(PageGame::MenuCall)));
        kx_a_to_b(kBottomAnchor, bottomAnchor, frame, button);
        bottomLayer->addChild(button, Z::kRow, kMapTag + i);
        JXaction_class::action1(button, 0.1f * i, true);
        JXaction_class::lizi(bottomLayer, button->position(), Z::kRow);
        if (kMapTag + i == kSoundOnTag) {
            soundOnButton = button;
            button->setVisible(sound);
        } else if (kMapTag + i == kSoundOffTag) {
            soundOffButton = button;
            button->setVisible(!sound);
        }
    }
}
