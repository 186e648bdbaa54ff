// game: mGame, the board controller — one layer that owns the cells, the pieces' pools and
// queues, and runs the board frame by frame.
//
// Depends on: the engine's layer, sprites, actions and scheduler; mSaga (pieces); game_board
// (cells, sets, match records); game_shapes (board shapes); game_rules (level formulas);
// PageData (the player's record). It knows no screen: what it reports goes to its
// BoardListener (board_listener.h), which the in-level screen is.
//
// Design decisions:
// - Board geometry is static (mGame::gwith, ghigh, _ms_orgin): the in-level screen sets it with
//   setScopeY before it creates the board, and pieces find their screen points through it.
// - Every container of the board is a fixed-capacity member (hc_queue, PosSet, CellMap,
//   MatchList): the per-frame code allocates nothing. Pieces are recycled through the pools.
// - A level is generated, not stored: the board is made for a level's set-up (its mode, level
//   and variant, brought into range: mode 0-2, level 0-104, variant 0-4), and the start-up
//   sequence next_init builds the shape, the pieces and the pools over 122 frames (step 13
//   repeats while it removes ready-made matches) from the framework's generator alone, so the
//   same seed gives the same board.
// - In play, the board's own frame counter steps back while pieces move (the four-frame cycle
//   repeats until the board settles); the level clock counts every frame instead, so seconds of
//   play pass during cascades, never faster than the wall clock.
// - No cell ever shares its piece with another cell or a pool: a piece that falls leaves its
//   old cell empty at once, and a swap refuses a cell that a match or an effect has taken.
// - What would be process-wide in a simpler design (the hint cursor, the time of the last tip,
//   the bonus colour, the refill sound cycle) lives in the board, so two boards never share it.
//
// The class is split by concern into units of its own: game_setup.cpp (geometry, creation,
// init, restart), game_generation.cpp (the start-up sequence and what it builds),
// game_find.cpp (the match finder), game_pool.cpp (recycling pieces), game_loop.cpp
// (action_up and the disposals), game_cell.cpp (cell operations), game_swap.cpp (touches and
// chick_good), game_match.cpp (clearing and scoring), game_activation.cpp (specials and their
// effects), game_fall.cpp (my_up, falling, refills, ice, the clock), game_hint.cpp (hints,
// dead boards, the reshuffle, tips) and game_bonus.cpp (the bonus run); game_fx.cpp builds the
// effect nodes.
#pragma once

#include "board_listener.h"
#include "game_board.h"
#include "game_shapes.h"
#include "h_class.h"
#include "level/level_setup.h"
#include "mSaga.h"

class PieceBurst;
class ScoreLabel;

#include "KXSprite.h"
#include "game_fx.h"

#include "KXLayerRect.h"

#include "glint/action.h"
#include "glint/color_layer.h"
#include "glint/layer.h"
#include "glint/sprite.h"
#include "glint/sprite_batch_node.h"
#include "glint/touch.h"

#include <algorithm>
#include <cstdint>

// The controller's plain state, zero-filled before the layer is constructed.
struct mGameData {
    KXLayerRect* boardLayer;  // tiles, pieces, covers and markers, clipped (draw order 1)
    glint::Layer* fxLayer;    // effects and labels (draw order 2)
    int initStep;             // step of the start-up sequence
    unsigned frame;           // frames since play started
    unsigned lastMoveFrame;   // frame a piece last left the board (idle time base)
    int hintState;
    int target;    // level goal
    int budget;    // seconds (modes 0, 1) or moves (mode 2)
    int mode;      // 0 score, 1 ice, 2 drop items
    int iceCount;  // ice covers on the board
    int level;     // level index, 0-based
    int variant;   // board-shape variant
    int startValue;
    int goalA;  // mode 1: ice broken; mode 2: items of kind A delivered
    int goalB;  // mode 2: items of kind B delivered
    int markersCleared;
    int score;
    int used;                // seconds elapsed (modes 0, 1) or moves made (mode 2)
    glint::Sprite* spinner;  // selection indicator
    uint8_t dragArmed;
    uint8_t selectionFlag;
    mSaga* markers[3];  // kind-11 sprites of the in-place upgrade
    uint8_t boosterBusy;
    uint8_t boosterArmed;
    int lastBooster;
    int doubleScore;  // seconds of double score left
    uint32_t shuffleStep;
    POS shuffled[128];  // every board position in a random order
    uint8_t settled;    // no piece moved in the last falling pass
    int itemKindA;
    int itemKindB;
    int bonusMode;     // non-zero during the end-of-level bonus run
    int startBooster;  // booster introduced at the start, 0 = none
    mSaga* boosterSprite;
    mSaga* boosterCopies[4];
    glint::ColorLayer* dimLayer;
    int introPick;
    glint::Sprite* highlight;
    glint::Sprite* ring;
    KXSprite* tipRing;  // idle hint ring
};

class mGame : private mGameData, public glint::Layer {
  public:
    // ------------------------------------------------------------------ geometry

    static int gwith;                  // columns: 9 once setScopeY ran, -1 before
    static int ghigh;                  // rows: 9 to 13 once setScopeY ran, -1 before
    static int m_maxSagac;             // gwith * ghigh
    static glint::Point _ms_orgin;     // screen centre of cell (0, 0)
    static glint::Point m_outp;        // off-board point: a sprite moved there is out of sight
    static glint::Point m_mtp_osocre;  // where score effects fly to

    // Fits the board into the vertical span [bottom, top] (design units) of the visible area.
    static void setScopeY(int bottom, int top);
    // Screen centre of a cell.
    static glint::Point ptp(const POS& pos);
    // The cell under a screen point (truncating: up to one cell left of or below the board
    // still gives column or row 0, so callers check the cell exists).
    static POS ptp(const glint::Point& point);
    glint::Point PosToPoint(const POS& pos);

    // ------------------------------------------------------------------ level rules

    // Goal and budget of the level the record names (the one the map's panel just chose).
    static int getTager();
    static int getTimeStep();
    // The drop-item kinds of the level: the kept pair, or (regenerate) a new pair for the
    // record's level first.
    static int sget_tsflag(bool first, bool regenerate);
    // A random colour of the level's palette.
    int getSagaType();

    // ------------------------------------------------------------------ life

    // A new board for the level's set-up (autoreleased), or null before setScopeY.
    static mGame* create(const LevelSetup& setup);
    // The same for the level the record names.
    static mGame* create();
    bool init() override;
    ~mGame() override;
    // Restarts the level on the same board: the shape and rings stay, pieces are made anew.
    void newData();

    // ------------------------------------------------------------------ start-up sequence

    void next_init(float dt);
    void game_auto_back(int variant);
    void createRotate();
    void newIce();
    void newSagaType();
    // One step of removing ready-made matches; true when the board is free of them.
    bool deleteGood();
    int OtherType(const POS& pos);
    void newSaga();
    void placeStartBooster();
    void newOther();
    void dropIn(int step);
    void finishInit();
    void startBoosterIntro();

    // ------------------------------------------------------------------ matching

    void findGood(const POS& pos, PosSet& run, bool horizontal);
    bool findGood(const POS& pos);
    void findGood();

    // ------------------------------------------------------------------ pools and per frame

    void _gpush(mSaga* piece, bool keep);
    void upRotate(int ring, bool forward);
    void my_up(float dt);
    void action_up(float dt);
    void setTpos(const POS& pos, int mask);

    // ------------------------------------------------------------------ swap input (game_swap.cpp)

    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void touchMoved(glint::Touch* touch, glint::Event* event) override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void touchCancelled(glint::Touch* touch, glint::Event* event) override;
    // Finger down on a cell: 1 when a drag may follow.
    int chick_dwon(const POS& cell);
    // The finger of an armed drag is over `cell`.
    void chick_move(const POS& cell);
    // A tap without a drag ended: the touched piece becomes the selected one.
    void chick_up(const POS& cell);
    // Tries the swap of touchCell and pairCell: 1 made, 0 refused (bounced), -1 not a pair.
    int chick_good();

    // ------------------------------------------------------------------ clearing and scoring
    // (game_match.cpp)

    // Clears every recorded match, scores it and decides the special pieces it leaves.
    void removeSaga();
    // Scores one cleared cell: the piece, its ice, its marker.
    void removed(const POS& pos, bool chained);
    // Adds points (doubled while double score runs) and flies a label from the cell.
    void addScore(const POS& pos, int points);
    // Mode 2: delivers the drop items standing on the exit cells.
    void removeAir();
    void removeAir(const POS& cell);
    // The vanishing of a plain cleared piece.
    void SagaPushAction(mSaga* piece);
    // The cleared piece's pop and burst.
    void JXUPData(mSaga* piece);

    // ------------------------------------------------------------------ special pieces
    // (game_activation.cpp)

    // Fires every queued activation, chains included.
    void removeChain();
    // One effect (1 area, 2 cross, 3 colour) at pos; `colour` is the running colour of the chain.
    void removeChain(const POS& pos, int effect, int& colour);
    // Keypad direction (1-9) of b seen from a.
    static int prop_dire(const POS& a, const POS& b);
    // Replaces a cell's piece with newPiece in place, holding play for 0.5 s.
    void prop_ts(const POS& cell, mSaga* oldPiece, mSaga* newPiece);

    // ------------------------------------------------------------------ boosters
    // (game_booster.cpp, game_lights.cpp, game_shuffle.cpp, game_intro.cpp)
    //
    // Booster k of the bar: 0, 1, 2 put a cross, colour or area booster piece into the refill
    // stream, 3 upgrades the next piece touched, 4 doubles points for 15 s, 5 shuffles the
    // board. Stocks are the record's (PlayerRecord.boosters); refusals are silent, the screen
    // reports them.

    // Applies booster k: 1 used, 0 refused. While an introduction runs only the introduced bar
    // booster acts, without taking stock, and 0 is returned.
    int use_prop(int k);
    // Reports the booster pieces waiting in the item pool to the in-level screen.
    void up_prop_num();
    // Starts the selection lights running along the outline of the playable board.
    void prop_xz_b();
    // Stops and hides them; no upgrade is armed any more.
    void prop_xz_e();
    // Appends the four light points of one side of a cell (keypad side: 2 below, 6 right,
    // 8 above, 4 left, counter-clockwise from its first corner) to the light path.
    void prop_ptp(const POS& cell, int side);
    // Makes the light path of the board's shape and a light for each of its points; false when
    // the board has no path.
    bool prepareLights();
    PosSet playableCells();
    // The blinks of the upgrade's markers.
    void prepareMarkerBlinks();
    // The moves of the hint's ring.
    void prepareHintMoves();
    // One step of the shuffle booster (192 frames: the pieces leave in sixteenths, the cells
    // are refilled in sixteenths, then play goes on).
    void use_fush(float dt);
    // The end of an in-place upgrade: play goes on.
    void propts_end();

    // The start-booster introduction: its end (the tip is recorded done and play starts), the
    // end of the on-board introductions 1 and 3, and of introduction 2 with the swap of the
    // booster and neighbour n (kind 1: the booster was dragged there, 2: the neighbour was
    // dragged onto the booster, 0: picked by taps).
    void end_ts();
    void end_ts_1_3();
    void end_ts2(int n, int kind);
    // The pointing ring of introduction 2, every frame.
    void ts_up(float dt);

    // ------------------------------------------------------------------ falling and refills
    // (game_fall.cpp)

    void upSaga();
    void dwonSaga();
    void game_auto_down();
    // A refill piece: from the item pool or the colour pool (the bonus sequence in a bonus run).
    mSaga* _gpop(bool forced);
    void upIce();

    // ------------------------------------------------------------------ hints and dead boards
    // (game_hint.cpp)

    // 0 when the piece at p takes part in no move, else a move code (direction in bits 4-7).
    int findMove(const POS& p);
    // Whether the cells beside from towards (dx, dy) are both holes, which lets the piece at
    // from swap with its diagonal neighbour there.
    bool roundsHoleCorner(const POS& from, int dx, int dy);
    // 1 when the board is settled and no cell has a move.
    int findNoMove();
    void game_auto_ts();
    void fushAll(float dt);
    // Shows tip picture n (0-7) at a point of the effect layer (refused in a bonus run and
    // within 60 frames of the last tip).
    void spr_ts(int n, const glint::Point& point);

    // ------------------------------------------------------------------ bonus run (game_bonus.cpp)

    // The next piece of the bonus refill sequence.
    mSaga* bonusPop();
    // The won flag: set when the goal is reached, cleared on a fresh start.
    void setBonusMode(int on) { bonusMode = on; }

    // ------------------------------------------------------------------ who shows the board

    // The screen the board reports to (not owned; null: nobody, every report is dropped).
    void setListener(BoardListener* listener);

    // ------------------------------------------------------------------ reading the board

    _gData& cell(const POS& pos) { return board[pos]; }
    const PosSet& spawnCellSet() const { return spawnCells; }
    const PosSet& exitCellSet() const { return exitCells; }
    const FeedMap& feedMap() const { return feeds; }
    hc_queue<POS>& ringAt(int i) { return rings[i]; }
    MatchList& matchRecords() { return matches; }
    int modeOf() const { return mode; }
    int levelOf() const { return level; }
    int targetOf() const { return target; }
    int budgetOf() const { return budget; }
    int iceCountOf() const { return iceCount; }
    int itemKind(bool first) const { return first ? itemKindA : itemKindB; }
    int initStepOf() const { return initStep; }
    int shapePatternOf() const { return shapePattern; }
    int startBoosterOf() const { return startBooster; }
    const POS& startBoosterPos() const { return boosterPos; }
    int piecePoolSize() const { return piecePool.size(); }
    int itemPoolSize() const { return itemPool.size(); }
    glint::Layer* pieceLayer() const { return boardLayer; }
    glint::Layer* effectLayer() const { return fxLayer; }
    // True once the start-up sequence has handed over to play (or to the introduction).
    bool started() const { return initStep > 121; }
    // A board that is only looked at once its start-up is over (orvanta-cli level, checks of
    // every level's start) does not fill the effect pools that play draws on: filling them is
    // most of a start's cost, and it changes nothing the start-up shows. Call before the
    // start-up ends.
    void setLookOnly(bool on) { lookOnly = on; }
    int scoreOf() const { return score; }
    int usedOf() const { return used; }
    int goalAOf() const { return goalA; }
    int goalBOf() const { return goalB; }
    int markersClearedOf() const { return markersCleared; }
    int bonusModeOf() const { return bonusMode; }
    int doubleScoreOf() const { return doubleScore; }
    void setDoubleScore(int seconds) { doubleScore = seconds; }
    unsigned frameOf() const { return frame; }
    bool isSettled() const { return settled != 0; }
    bool isSelecting() const { return selectionFlag != 0; }
    const POS& selectedCell() const { return pairCell; }
    glint::Sprite* selectionSpinner() const { return spinner; }
    KXSprite* hintRing() const { return tipRing; }
    int activationCount() const { return activations.size(); }
    int disposalCount() const { return disposals.size(); }
    hc_queue<mSaga*>& piecePoolQueue() { return piecePool; }
    hc_queue<mSaga*>& itemPoolQueue() { return itemPool; }
    // Settled at the last falling pass with nothing left to clear: where the board hands a
    // finished level over to the result panel.
    // (Asked at any moment, it holds only while the board is still as it was at that visit.)
    bool atRest() { return restVisit != 0 && wholeAndIdle(); }
    // Reshuffles started since the board was made.
    int reshuffleCount() const { return reshuffles; }
    // Special pieces that matches decided to make, and effects fired (specials, booster pieces,
    // chains), since the board was made: what a designer reads of how an attempt was played.
    int specialsMadeCount() const { return specialsMade; }
    int effectsFiredCount() const { return effectsFired; }
    bool isReshuffling() const { return fushCounter != kFushIdle; }
    // Position i of the board's random order of positions (made at the start).
    const POS& shuffledAt(int i) const { return shuffled[i >= 0 && i < 128 ? i : 0]; }
    // Whether the board takes touches now (not while a booster holds them off).
    bool takesTouches() const { return isTouchEnabled() && !touchesHeld; }
    bool boosterArmedOf() const { return boosterArmed != 0; }
    bool boosterBusyOf() const { return boosterBusy != 0; }
    int lastBoosterOf() const { return lastBooster; }
    uint32_t shuffleStepOf() const { return shuffleStep; }
    int introPickOf() const { return introPick; }
    // The points the selection lights run through (built before play, again when the board's
    // shape has changed by their next show).
    const hc_queue<glint::Point>& lightPath() const { return points; }
    // The lights of the path (one per point).
    int lightCount() const { return std::min(lightsMade, points.size()); }
    glint::Sprite* light(int i) const { return i >= 0 && i < lightCount() ? lights[i] : nullptr; }
    mSaga* introBooster() const { return boosterSprite; }
    mSaga* introCopy(int i) const { return i >= 0 && i < 4 ? boosterCopies[i] : nullptr; }
    glint::Sprite* introRing() const { return ring; }
    glint::Sprite* introHighlight() const { return highlight; }
    glint::Layer* introDim() const { return dimLayer; }

  private:
    explicit mGame(const LevelSetup& setup);
    void clearEffects();
    void setupIceCell(_gData& c);
    void addMarkers();

    // Fields after the layer, in the board's own order.
    CellMap board;
    POS tpos[20];
    MatchList matches;
    hc_queue<mSaga*> piecePool;
    hc_queue<mSaga*> itemPool;
    hc_queue<_cData> activations;
    hc_queue<glint::Point> points;
    hc_queue<_gAction> disposals;
    hc_queue<POS> rings[5];
    POS pairCell;
    POS touchCell;
    FeedMap feeds;
    PosSet spawnCells;
    PosSet exitCells;
    POS boosterPos;
    POS boosterAround[4];

    // Play helpers (game_swap.cpp, game_match.cpp, game_activation.cpp, game_fall.cpp).
    void showSpinnerAt(const POS& cell);
    void bounce(mSaga* a, mSaga* b);
    bool swapCombination(const POS& self, const POS& partner, bool partnerMatched);
    bool clearByEffect(const POS& cell, int& colour, const POS& own);
    void decideSpecial(const MatchRecord& m, int colour, POS& second);
    void refillFromTop(_gData& c);
    void settleCell(_gData& c);
    mSaga* colourRefill();
    void addIce(_gData& c, int flag);
    void showHint(const POS& cell, int code);
    // The move code of a diagonal swap round a corner of holes for the piece of kind K at p.
    int findCornerMove(const POS& p, int K);
    void startPlay();
    void tickClock(float dt);
    bool showTip(int n, const glint::Point& point);
    // A resting tip on the effect layer.
    TipSprite* makeTip();
    void queueDisposal(glint::Node* node, int frames);
    void bonusPraise();
    void effectParticle(const char* file, const glint::Point& at);
    void beam(bool horizontal, const POS& from, const POS& to);
    // A resting beam of a cross effect, on the effect layer.
    BeamSprite* makeBeam(bool horizontal);
    ScoreLabel* scoreLabel(bool big);
    ScoreLabel* makeScoreLabel(bool big);
    glint::Point labelPoint(const POS& cell);
    void dispose(glint::Node* node);
    // Fills the pools of what the board shows again and again (bursts, particle systems, score
    // labels, tips, beams, renewable pieces) before play, so that play makes none.
    void warmPools();
    // The oldest node with `tag` still queued for removal whose animation is over, taken off
    // the queue to be shown again; null when there is none.
    glint::Node* reclaim(int tag);
    // Schedules a method of the board every frame (a lambda that holds only the board, so
    // stopping and restarting the main loop allocates nothing).
    template <void (mGame::*Method)(float)>
    void everyFrame() {
        schedule(glint::ScheduleKey(Method), [this](float dt) { (this->*Method)(dt); });
    }
    // No match or activation waits, and every playable cell holds a piece and is idle.
    bool wholeAndIdle();
    // Booster helpers (game_booster.cpp, game_lights.cpp, game_shuffle.cpp, game_intro.cpp).
    bool upgradeAt(const POS& cell);
    // A restart ends what a booster left under way: the shuffle, an upgrade's hold, the lights.
    void stopBoosters();
    // The upgrade's blinking markers go.
    void hideMarkers();
    bool specialPending();
    void buildLightPath();
    void shufflePalette();
    void shuffleOut(int chunk);
    void shuffleIn(int chunk);
    bool introTouchBegan(const POS& cell);
    void introTouchMoved(const glint::Point& at, const POS& cell);
    void introTouchEnded();
    void showHighlight(const POS& cell);
    void removeIntroNode(glint::Node*& node);
    template <class T>
    void removeIntroNode(T*& node) {
        glint::Node* n = node;
        removeIntroNode(n);
        node = nullptr;
    }
    // A piece of kind and flag at pos: a retired one renewed, else a new one (autoreleased).
    mSaga* makePiece(int type, int flag, const POS& pos);
    // Takes a piece out of the scene and keeps it for makePiece.
    void retire(mSaga* piece);

    // Play state. Kept per board, so that two boards in one process never share it; a restart
    // keeps what the player's session keeps (hint cursor, tip time, the bonus colour).
    static constexpr int kFushIdle = 30617;
    int fushCounter = kFushIdle;  // reshuffle step (kFushIdle while none runs)
    int reshuffles = 0;
    int specialsMade = 0;
    int effectsFired = 0;
    int hintCursor = 0;  // index into shuffled of the last hint
    unsigned lastTipFrame = 0;
    bool budgetWarned = false;   // the running-out tip was shown in this attempt
    unsigned clockFrames = 0;    // my_up calls since the clock last ticked
    double clockTime = 0;        // seconds of those calls
    unsigned realFrames = 0;     // every my_up call: the base of sound rate limits
    unsigned lastFallSound = 0;  // realFrames + 1 of the last refill sound (0 = never)
    int fallSound = 0;           // refill sound 50 + fallSound, cycling 0-11
    unsigned lastIceSound = 0;   // realFrames + 1 of the last ice sound
    unsigned lastAirSound = 0;   // realFrames + 1 of the last delivery sound
    int itemGap = 0;             // refills to wait before the item pool may give one
    int lastRefillColour = 0;    // colour of the last colour refill
    bool iceToggle = false;      // levels 40-69: new ice alternates thin, thick
    unsigned bonusCount = 0;     // refills taken in this bonus run
    int bonusColour = 1;         // cycles 1-7 over the middle of the bonus sequence
    int bonusPraiseCount = 0;
    uint8_t restVisit = 0;
    bool lookOnly = false;                                // see setLookOnly()
    glint::RefPtr<glint::FiniteTimeAction> hintMoves[9];  // the hint's animations, made once
    static constexpr int kLabelTag = 20140, kBigLabelTag = 20141;  // score labels, by font
    hc_queue<ScoreLabel*> restingLabels[2];  // score labels to show again (d-32, d-64)
    // Where the latest score labels started (realFrames + 1 of their start; 0 = none).
    struct RecentLabel {
        glint::Point at;
        unsigned frame = 0;
    };
    static constexpr int kRecentLabels = 24;
    RecentLabel recentLabels[kRecentLabels];
    int nextRecentLabel = 0;
    // Special pieces finish their effect on the effect layer and retire (tagged for it); tips
    // and beams rest between shows; every particle effect of the board plays from `particles`.
    // A board in play therefore makes no new node for what it shows again and again.
    static constexpr int kRetiringTag = 20142, kTipTag = 20143, kRowBeamTag = 20144,
                         kColumnBeamTag = 20145;
    // Draw orders on the effect layer: score labels over the particles and beams (10), praise
    // and warning tips over everything.
    static constexpr int kLabelZ = 15, kTipZ = 20;
    hc_queue<mSaga*> retiredPieces;  // retained while kept here
    hc_queue<TipSprite*> restingTips;
    hc_queue<TipSprite*> unshownTips;       // made before play, not shown yet
    hc_queue<BeamSprite*> restingBeams[2];  // row, column
    ParticlePool particles;
    static constexpr int kMaxBursts = 96;
    PieceBurst* bursts[kMaxBursts] = {};  // the clearing bursts, played again
    int burstCount = 0;
    int nextBurst = 0;  // the oldest of a full set of bursts, to play again

    // The selection lights: their batch, one sprite per point of the path (made before play and
    // shown again), the board's shape the path was made for, and the palette order
    // shufflePalette reshuffles.
    static constexpr int kLightBatchTag = 34559, kFirstLightTag = 34560;
    glint::RefPtr<glint::SpriteBatchNode> lightBatch;
    BoosterLight* lights[hc_queue<glint::Point>::kCapacity] = {};
    int lightsMade = 0;
    PosSet lightShape;
    // Touches held off by an upgrade's hold or the shuffle: the board stays registered with the
    // dispatcher and refuses them, so holding them makes no new registration.
    bool touchesHeld = false;
    glint::RefPtr<glint::Action> markerBlinks[3];  // the upgrade's markers, blinking
    uint8_t paletteOrder[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // The pointing ring of introduction 2: calls since it last moved, and the next neighbour.
    int ringCalls = 0;
    int ringCursor = 0;

    // Kept across the calls of one board's start-up (a fresh board starts them anew).
    int deletePass = 0;     // deleteGood's pass: 0 fix types, 1 check exits, 2 done
    int otherTypeLast = 4;  // OtherType's last colour
    int shapePattern = -1;  // table pattern of the shape, -1 for none

    BoardListener* listener_;  // never null: a listener that drops everything when nobody shows it
};
