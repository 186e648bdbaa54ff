// game: mGame, the board controller — one layer that owns the cells, the pieces' pools and
// queues, and runs the board frame by frame.
//
// Depends on: the engine's layer, sprites, actions and scheduler; mSaga (pieces); game_board
// (cells, sets, match records); game_shapes (board shapes); game_rules (level formulas);
// PageData (the player's record); PageGame (the in-level screen's static entries).
//
// Design decisions:
// - Board geometry is static (mGame::gwith, ghigh, _ms_orgin): the in-level screen sets it with
//   setScopeY before it creates the board, and pieces find their screen points through it.
// - Every container of the board is a fixed-capacity member (hc_queue, PosSet, CellMap,
//   MatchList): the per-frame code allocates nothing. Pieces are recycled through the pools.
// - A level is generated, not stored: init reads mode, level and variant from the record, and
//   the start-up sequence next_init builds the shape, the pieces and the pools over 122 frames
//   (step 13 repeats while it removes ready-made matches) from the framework's generator alone,
//   so the same seed gives the same board.
// - The record's mode, level and variant are brought into range before use (mode 0-2, level
//   0-104, variant 0-4): a damaged record gives a playable board, never an out-of-range index.
//
// The class is split by concern into units of its own: game_setup.cpp (geometry, creation,
// init, restart), game_generation.cpp (the start-up sequence and what it builds),
// game_find.cpp (the match finder), game_pool.cpp (recycling pieces), game_loop.cpp (the
// per-frame callbacks) and game_cell.cpp (cell operations).
#pragma once

#include "game_board.h"
#include "game_shapes.h"
#include "h_class.h"
#include "mSaga.h"

#include "KXLayerRect.h"

#include "glint/color_layer.h"
#include "glint/layer.h"
#include "glint/sprite.h"

#include <cstdint>

// The controller's plain state, zero-filled before the layer is constructed.
struct mGameData {
    KXLayerRect* boardLayer;       // tiles, pieces, covers and markers, clipped (draw order 1)
    glint::Layer* fxLayer;         // effects and labels (draw order 2)
    int initStep;                  // step of the start-up sequence
    unsigned frame;                // frames since play started
    unsigned lastMoveFrame;        // frame a piece last left the board (idle time base)
    int hintState;
    int target;                    // level goal
    int budget;                    // seconds (modes 0, 1) or moves (mode 2)
    int mode;                      // 0 score, 1 ice, 2 drop items
    int iceCount;                  // ice covers on the board
    int level;                     // level index, 0-based
    int variant;                   // board-shape variant
    int startValue;
    int goalA;                     // mode 1: ice broken; mode 2: items of kind A delivered
    int goalB;                     // mode 2: items of kind B delivered
    int markersCleared;
    int score;
    int used;                      // seconds elapsed (modes 0, 1) or moves made (mode 2)
    glint::Sprite* spinner;        // selection indicator
    uint8_t dragArmed;
    uint8_t selectionFlag;
    mSaga* markers[3];             // kind-11 sprites of the in-place upgrade
    uint8_t boosterBusy;
    uint8_t boosterArmed;
    int lastBooster;
    int doubleScore;               // seconds of double score left
    uint32_t shuffleStep;
    POS shuffled[128];             // every board position in a random order
    uint8_t settled;               // no piece moved in the last falling pass
    int itemKindA;
    int itemKindB;
    int bonusMode;                 // non-zero during the end-of-level bonus run
    int startBooster;              // booster introduced at the start, 0 = none
    mSaga* boosterSprite;
    mSaga* boosterCopies[4];
    glint::ColorLayer* dimLayer;
    int introPick;
    glint::Sprite* highlight;
    glint::Sprite* ring;
    glint::Sprite* tipRing;        // idle hint ring
};

class mGame : private mGameData, public glint::Layer {
public:
    // ------------------------------------------------------------------ geometry

    static int gwith;             // columns: 9 once setScopeY ran, -1 before
    static int ghigh;             // rows: 9 to 13 once setScopeY ran, -1 before
    static int m_maxSagac;        // gwith * ghigh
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

    // Goal and budget of the record's level, mode and variant.
    static int getTager();
    static int getTimeStep();
    // The drop-item kinds of the level: the kept pair, or (regenerate) a new pair for the
    // record's level first.
    static int sget_tsflag(bool first, bool regenerate);
    // A random colour of the level's palette.
    int getSagaType();

    // ------------------------------------------------------------------ life

    // A new board for the record's level (autoreleased), or null before setScopeY.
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

    // ------------------------------------------------------------------ reading the board

    _gData& cell(const POS& pos) { return board[pos]; }
    const PosSet& spawnCellSet() const { return spawnCells; }
    const PosSet& exitCellSet() const { return exitCells; }
    const FeedMap& feedMap() const { return feeds; }
    hc_queue<POS>& ringAt(int i) { return rings[i]; }
    MatchList& matchRecords() { return matches; }
    int modeOf() const { return mode; }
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

private:
    mGame();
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

    // Kept across the calls of one board's start-up (a fresh board starts them anew).
    int deletePass = 0;      // deleteGood's pass: 0 fix types, 1 check exits, 2 done
    int otherTypeLast = 4;   // OtherType's last colour
    int shapePattern = -1;   // table pattern of the shape, -1 for none
};
