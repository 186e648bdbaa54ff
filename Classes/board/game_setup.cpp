// mGame: geometry, level rules read from the record, creation, init and the restart.
#include "game.h"

#include "game_frames.h"
#include "kexovo.h"
#include "level/game_rules.h"
#include "record/PageData.h"

#include "glint/director.h"

#include <algorithm>

int mGame::gwith = -1;
int mGame::ghigh = -1;
int mGame::m_maxSagac = 0;
glint::Point mGame::_ms_orgin(0.f, 0.f);
glint::Point mGame::m_outp(-300.f, -300.f);
glint::Point mGame::m_mtp_osocre(0.f, 0.f);

namespace {

// The level the record names, each value brought into its range: a damaged record must not
// index past the level tables or leave the board without a shape.
LevelSetup levelOfRecord() { return LevelSetup::ofRecord(*PageData::shareData()); }

// The first booster whose tip is due and not done (1-6), 0 for none; done tips stop being due.
int startBoosterDue() {
    PlayerRecord& record = *PageData::shareData();
    record.tipsDue &= ~record.tipsDone;
    for (int bit = 1; bit <= Booster::kCount; ++bit)
        if (record.tipsDue & (1u << bit)) return bit;
    return 0;
}

// The kept pair of drop-item kinds (the map draws it when a level is opened).
int g_itemKindA = 0;
int g_itemKindB = 0;

// Who a board reports to while no screen shows it: nobody.
QuietListener g_noListener;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

void mGame::setScopeY(int bottom, int top) {
    gwith = BoardLimits::kColumns;
    ghigh = (top - bottom) / BoardLimits::kCellSize;
    if (ghigh <= 8) ghigh = BoardLimits::kMinRows;
    // A taller span than 13 rows would overrun the 128-slot position list; the extra room
    // becomes margin.
    if (ghigh > BoardLimits::kMaxRows) ghigh = BoardLimits::kMaxRows;
    // The framework's geometry record, as every screen places itself by it.
    constexpr int kCell = BoardLimits::kCellSize;
    _ms_orgin.x = (kx_view_size().width - BoardLimits::kColumns * kCell) * 0.5f +
                  kx_view_origin().x + kCell / 2;
    // The vertical margin is 60, not half a cell.
    _ms_orgin.y = static_cast<float>(bottom + ((top - bottom) - ghigh * kCell) / 2 + 60);
    m_maxSagac = ghigh * gwith;
}

glint::Point mGame::ptp(const POS& pos) {
    return glint::Point(static_cast<float>(pos.x * BoardLimits::kCellSize) + _ms_orgin.x,
                        static_cast<float>(pos.y * BoardLimits::kCellSize) + _ms_orgin.y);
}

POS mGame::ptp(const glint::Point& point) {
    constexpr float kCell = BoardLimits::kCellSize;
    int row = static_cast<int>((point.y - _ms_orgin.y + kCell / 2) / kCell);
    int column = static_cast<int>((point.x - _ms_orgin.x + kCell / 2) / kCell);
    return POS(column, row);
}

glint::Point mGame::PosToPoint(const POS& pos) { return ptp(pos); }

// ---------------------------------------------------------------------------------------------
// Level rules from the record

int mGame::getTager() {
    const LevelSetup c = levelOfRecord();
    return static_cast<int>(GameRules::target(c.mode, c.level));
}

int mGame::getTimeStep() {
    const LevelSetup c = levelOfRecord();
    return GameRules::budget(c.mode, c.level, c.variant);
}

int mGame::sget_tsflag(bool first, bool regenerate) {
    if (regenerate) {
        const int L = levelOfRecord().level;
        if (L < 40) {
            g_itemKindA = static_cast<int>(kx_rand() % 3) + 2;
            do g_itemKindB = static_cast<int>(kx_rand() % 3) + 2;
            while (g_itemKindB == g_itemKindA);
        } else if (L > 74) {
            g_itemKindA = 0;
            g_itemKindB = 1;
        } else if ((kx_rand() & 0x8000) || GameRules::isMilestone(L)) {
            g_itemKindA = static_cast<int>(kx_rand() % 3) + 2;
            g_itemKindB = static_cast<int>(kx_rand() & 1);
        } else {
            g_itemKindB = static_cast<int>(kx_rand() % 3) + 2;
            g_itemKindA = static_cast<int>(kx_rand() & 1);
        }
    }
    return first ? g_itemKindA : g_itemKindB;
}

int mGame::getSagaType() {
    return 1 + static_cast<int>(kx_rand() % static_cast<uint32_t>(GameRules::colourCount(level)));
}

// ---------------------------------------------------------------------------------------------
// Creation

mGame::mGame(const LevelSetup& setup) : mGameData{}, listener_(&g_noListener) {
    const LevelSetup s = setup.inRange();
    mode = s.mode;
    level = s.level;
    variant = s.variant;
}

void mGame::setListener(BoardListener* listener) {
    listener_ = listener ? listener : &g_noListener;
}

mGame* mGame::create() { return create(levelOfRecord()); }

mGame* mGame::create(const LevelSetup& setup) {
    mGame* board = new mGame(setup);
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    return glint::autoreleased(board);
}

mGame::~mGame() {
    // Pieces made after the board is gone must not reach it.
    if (mSaga::ms_target == this) {
        mSaga::ms_target = nullptr;
        mSaga::ms_mccp = nullptr;
    }
    while (!retiredPieces.empty()) retiredPieces.pop_front()->release();
}

bool mGame::init() {
    if (gwith == -1) return false;
    if (!Layer::init()) return false;
    board.setRows(ghigh);

    // Pieces outside the board's rectangle are not seen: refills drop in from above it, and
    // whatever leaves it (a shuffle's flights, a burst's falling halves) vanishes at its edge.
    constexpr float kCell = BoardLimits::kCellSize, kHalfCell = kCell / 2;
    boardLayer = KXLayerRect::create(_ms_orgin.x - kHalfCell, _ms_orgin.y - kHalfCell,
                                     gwith * kCell, ghigh * kCell);
    addChild(boardLayer, DrawOrder::kBoardLayer);
    fxLayer = glint::Layer::create();
    addChild(fxLayer, DrawOrder::kEffectLayer);

    mSaga::ms_target = this;
    mSaga::ms_mccp = &mGame::PosToPoint;

    spinner = glint::Sprite::createWithFrame(gameFrame("spr/p34-07.png"));
    spinner->runAction(glint::RepeatForever::create(glint::RotateBy::create(1.f, 360.f)));
    spinner->setVisible(false);
    boardLayer->addChild(spinner, DrawOrder::kSpinner);

    bonusMode = 0;
    everyFrame<&mGame::next_init>();

    target = static_cast<int>(GameRules::target(mode, level));
    budget = GameRules::budget(mode, level, variant);
    startValue = GameRules::startValue(level);

    itemKindA = sget_tsflag(true, false);
    itemKindB = sget_tsflag(false, false);

    startBooster = startBoosterDue();

    tipRing = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p34-14.png");
    tipRing->setScale(0.75f);
    tipRing->setVisible(false);
    tipRing->setRotation(-45.f);
    tipRing->setAnchorPoint(glint::Point(0.5f, 1.f));
    boardLayer->addChild(tipRing, DrawOrder::kHintRing);

    settled = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Restart

void mGame::newData() {
    resumeSchedulerAndActions();
    unschedule(&mGame::my_up);
    unschedule(&mGame::fushAll);
    fushCounter = kFushIdle;
    unschedule(&mGame::action_up);
    clearEffects();
    stopBoosters();
    bonusMode = 0;

    // Every piece leaves the board through the rings.
    for (int i = 0; i < 5; ++i) {
        hc_queue<POS>& r = rings[i];
        if (r.size() > 1) {
            upRotate(i, (i & 1) == 0);
        } else if (r.size() == 1) {
            _gData& c = board[r[0]];
            if (mSaga* piece = c.piece) {
                piece->stopAllActions();
                glint::FiniteTimeAction* blink[5] = {
                    glint::FadeOut::create(0.15f), glint::FadeIn::create(0.15f),
                    glint::FadeOut::create(0.15f), glint::FadeIn::create(0.15f),
                    glint::FadeOut::create(0.15f)};
                piece->runAction(glint::Sequence::create(
                    {blink[0], blink[1], blink[2], blink[3], blink[4], glint::Hide::create()}));
                _gpush(piece, true);
            }
        }
    }
    // Pieces still moving out finish on the effect layer, which is emptied when the sequence
    // ends; the others leave the scene now, so that retries do not pile up hidden pieces.
    for (hc_queue<mSaga*>* pool : {&piecePool, &itemPool}) {
        while (!pool->empty()) {
            mSaga* piece = pool->pop_front();
            if (piece->actions > 0) {
                piece->retain();
                piece->removeFromParent(false);
                fxLayer->addChild(piece, DrawOrder::kRetiring);
                piece->release();
            } else {
                piece->removeFromParent();
            }
        }
    }
    for (_gData& c : board) {
        if (c.cover) {
            c.cover->removeFromParent();
            c.cover = nullptr;
        }
        c.piece = nullptr;
    }
    // A retried ice level gets fresh ice.
    if (mode == LevelMode::kIce) newIce();

    initStep = 8;
    score = goalA = goalB = markersCleared = hintState = 0;
    dragArmed = selectionFlag = 0;
    doubleScore = 0;
    lastMoveFrame = 0;
    used = 0;
    deletePass = 0;

    startBooster = startBoosterDue();
    everyFrame<&mGame::next_init>();
}

void mGame::clearEffects() {
    // The queued removals point into the effect layer: they go with it.
    fxLayer->removeAllChildren();
    disposals.clear();
    for (hc_queue<ScoreLabel*>& resting : restingLabels) resting.clear();
    restingTips.clear();
    unshownTips.clear();
    for (hc_queue<BeamSprite*>& resting : restingBeams) resting.clear();
    particles.clear();
}
