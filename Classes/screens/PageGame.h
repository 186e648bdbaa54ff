// PageGame: the in-level screen. It owns the board controller (mGame) and everything around it:
// the heads-up display (level, score, budget and goal counters, stars, wallet, the booster bar
// and the bottom row), the level clock that decides when the level is won or its budget used
// up, the booster introductions on the bar and the result panels (pause, won, play-on offer,
// lost).
//
// Depends on: the board controller (its counters and pause), the player's record (PageData),
// the framework's scene stack, layout points, buttons and labels, the game's effect helpers
// (JXaction_class, hNode) and the roads out of a level (level_exits.h).
//
// Design decisions:
// - The board reports to the screen as its BoardListener (board/board_listener.h); the static
//   entries below reach the live screen (pgame) the same way and do nothing while there is none,
//   so the board runs alone in tools and tests.
// - The board reports its counters every frame (setGameData); the screen keeps the last values
//   and touches a label only when its text changes, so a frame of steady play allocates nothing.
// - The level's rules are the level attempt's (level/level_attempt.h): its clock (an offer
//   each time the budget runs out, lost the fifth time, won once the goal is reached), its
//   stars, prices and rewards. The screen hands it the board's counters and draws what it
//   decides; a pending panel opens once the board has settled (boardAtRest).
// - The screen is made for one level's set-up, passed in as a value (sceneFor); the board is
//   made from the same value. The record's level is read only by the scene factory, where the
//   map's level-start panel left it.
// - Every result panel holds the board still, whichever way it opened (the wheel's lost panel
//   included), so nothing behind a panel can end the attempt a second time.
// - The record is saved when a panel opens (the won panel's stars, rewards and unlocks, the lost
//   panel's life) and right after every purchase and setting, so a process killed at any moment
//   keeps what the screen showed.
//
// The class is split into units of its own: PageGame_scene.cpp (factory, life, back key),
// PageGame_hud.cpp (building the display), PageGame_clock.cpp (the counters and the level
// clock), PageGame_menu.cpp (wallet, bottom row, button guard, badge), PageGame_boosters.cpp
// (the booster bar and its introductions), PageGame_panel.cpp (pause, offer and lost panels and
// their buttons), PageGame_won.cpp (the won panel, rewards and unlocks), PageGame_edges.cpp
// (the bars against the window's edges and the backdrop carried on to them) and
// PageGame_static.cpp (the static entries).
#pragma once

#include "board/board_listener.h"
#include "level/level_attempt.h"
#include "level/level_setup.h"

#include "glint/action.h"
#include "glint/baked_layer.h"
#include "glint/color_layer.h"
#include "glint/layer.h"
#include "glint/particle_system.h"
#include "glint/ref.h"
#include "glint/sprite.h"

#include <cstdint>

class KXEdgeLayout;
class KXLabelBMFont;
class KXLayerRect;
class KXMenu;
class KXScene;
class KXSprite;
class mGame;

// The screen's plain state, zero-filled before the layer is constructed.
struct PageGameData {
    mGame* board;  // in a layer clipped to the span between the bars, at draw order 5
    glint::Layer* topLayer;
    glint::Layer* bottomLayer;
    KXSprite* topAnchor;  // hidden reference points of the two bars
    KXSprite* bottomAnchor;
    KXLabelBMFont* levelLabel;
    KXLabelBMFont* scoreLabel;
    KXLabelBMFont* budgetLabel;
    KXLabelBMFont* goalLabel1;
    KXLabelBMFont* goalLabel2;  // mode 2 only
    KXLabelBMFont* doubleBadge;
    KXLabelBMFont* livesLabel;
    KXLabelBMFont* goldLabel;
    KXLabelBMFont* jewelLabel;
    KXLabelBMFont* boosterCountLabels[6];
    glint::Node* boosterLocks[6];  // null once unlocked
    KXLabelBMFont* queuedLabels[3];
    KXSprite* starBar;
    KXSprite* starSprites[3];
    KXMenu* soundOnButton;
    KXMenu* soundOffButton;
    int panelKind;  // 0 pause, 1 won, 2 offer to play on, 3 lost
    glint::ColorLayer* panelDim;
    glint::Layer* panelLayer;
    uint8_t panelOpen;
    uint32_t tipStep;  // introduction on the bar (4-6), | 16 once its button was pressed
    glint::ColorLayer* tipDim;
    glint::Node* tipPicture;
    glint::Node* tipSunburst;
    glint::Node* tipTarget;  // the highlighted bar button (not owned)
    glint::Node* tipLabel;
    glint::Node* tipHand;
    uint8_t menuLock;
};

class PageGame : private PageGameData, public glint::Layer, private BoardListener {
  public:
    // ------------------------------------------------------------------ static entries

    // The live in-level screen, or null.
    static PageGame* pgame;
    // Number of live in-level screens (pgame is cleared when it falls to 0).
    static int m_count;

    // The board's report of score, used budget and the two goal counters, every frame.
    static void setGameData(int score, int used, int counter1, int counter2);
    // Booster pieces of boosters 0-2 waiting to drop in.
    static void setProp(int q0, int q1, int q2);
    // Rewrites the wallet and booster stock texts.
    static void up_prop_num();
    // Closes the running booster introduction.
    static void end_ts();
    // Opens introduction j (1-6) on the live screen.
    static void begin_ts(int j);
    // The board has settled with nothing left to clear: a pending end of level (the budget used
    // up, the goal reached) is taken over — the level clock moves on and the result panel opens.
    // True when that happened; the board then holds still.
    static bool takeEndOfLevel();
    // Shows or hides the double-score badge.
    static void showDoubleScore(bool on);
    // The reshuffle wheel stopped on a digit drawn before: the attempt is lost.
    static void wheelLost();

    // ------------------------------------------------------------------ scene

    // The screen in a scene-stack entry named "PageGame" for the record's level (autoreleased).
    static KXScene* __scene1();
    // The same for a level's set-up: the screen and its board play that level.
    static KXScene* sceneFor(const LevelSetup& setup);
    static KXScene* kx_clone();
    // The framework's launch steps, then __scene1 (file and line name the caller).
    static KXScene* __scene2(const char* file, int line);

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;
    ~PageGame() override;

    // ------------------------------------------------------------------ HUD and level clock

    void _setGameData(int score, int used, int counter1, int counter2);
    void up_myts();
    void _setProp(int value, int k);
    // The budget extension of one paid play-on; recomputed only with refresh.
    int getAddTs(bool refresh);
    void setPlayJewe(int offer);
    uint32_t getPlayJewe() const { return attempt_.playOnPrice(); }
    // The HUD button guard: true when the press is accepted.
    bool lock_menu();
    void MenuCall(KXMenu* button);
    void callprop(KXMenu* button);
    // Plays effect n (the integer in the action's data).
    void playmusic_xx(glint::Node* node, void* n);
    // The badge timer, every 0.6 s: the "x2" badge blinks while it is shown.
    void blinkBadge(float dt);

    // ------------------------------------------------------------------ booster introductions

    void _begin_ts(int j);
    void _end_ts();

    // ------------------------------------------------------------------ result panels

    void OverLayer();
    void overCall(KXMenu* button);
    void overBack(KXMenu* button);
    void overResume();
    void nothing(KXMenu* button);
    uint32_t getPassJewe() const;
    void pd_uloce_prop();

    // ------------------------------------------------------------------ reading the screen

    mGame* gameBoard() const { return board; }
    const LevelAttempt& attempt() const { return attempt_; }
    // The level's set-up the screen was made for.
    const LevelSetup& setup() const { return setup_; }
    uint32_t levelClock() const { return attempt_.clock(); }
    int panelKindOf() const { return panelKind; }
    bool isPanelOpen() const { return panelOpen != 0; }
    glint::Layer* panel() const { return panelLayer; }
    glint::Layer* hudTop() const { return topLayer; }
    glint::Layer* hudBottom() const { return bottomLayer; }
    // The top bar's panel (the mode's picture the texts and the booster seat stand on).
    glint::Sprite* modePanel() const { return topPanel_; }
    KXEdgeLayout* edges() const { return edges_; }
    int starsOf() const { return attempt_.stars(); }
    uint32_t scoreShown() const { return attempt_.score(); }
    uint32_t usedShown() const { return attempt_.usedShown(); }
    uint32_t tipStepOf() const { return tipStep; }
    bool menuLocked() const { return menuLock != 0; }
    KXLabelBMFont* budgetCounter() const { return budgetLabel; }
    KXLabelBMFont* scoreCounter() const { return scoreLabel; }
    KXLabelBMFont* goalCounter(int i) const { return i == 0 ? goalLabel1 : goalLabel2; }
    KXLabelBMFont* levelText() const { return levelLabel; }
    KXLabelBMFont* boosterCount(int k) const { return boosterCountLabels[k]; }
    KXLabelBMFont* queuedCount(int k) const { return queuedLabels[k]; }
    glint::Node* boosterLock(int k) const { return boosterLocks[k]; }
    // The picture of the parts that stay still.
    glint::BakedLayer* stillLayer() const { return still_; }
    KXSprite* starSprite(int i) const { return starSprites[i]; }
    KXSprite* starProgress() const { return starBar; }
    KXLabelBMFont* badge() const { return doubleBadge; }
    KXLabelBMFont* walletLabel(int i) const {
        return i == 0 ? livesLabel : i == 1 ? goldLabel : jewelLabel;
    }

    // Draw orders. On the screen: the background, the bars, the board between them, the
    // booster introduction over all three, and a result panel over everything.
    struct Z {
        static constexpr int kStill = -5, kBackground = -4, kBars = 1, kBoard = 5, kIntroDim = 50,
                             kIntroPicture = 51, kIntroTop = 52, kPanelDim = 99, kPanel = 100;
        // In the top bar. Every text stands with the stock counts and the queued counts just
        // above the locks (a booster shows either its lock or its count; the counters and the
        // wallet's numbers share no spot with the bar's buttons): the bar's texts then take one
        // draw call, and the boosters' buttons join the bottom row's, the plates and the panel
        // beneath them being one picture (bakeStillParts). The double-score badge covers the
        // score's text.
        static constexpr int kAnchor = -1, kModePanel = 0, kGoalPicture = 3, kWallet = 4,
                             kBoosterBar = 8, kBooster = 9, kLock = 11, kText = 12, kStock = 12,
                             kQueued = 13, kBadge = 14, kFlying = 100;
        // In the bottom bar: its plate (the background's lowest rows) under everything.
        static constexpr int kPlate = -2, kStarSpark = 5, kRow = 6;
    };

    // Tags of the nodes that other parts of the game (and tests) look up.
    static constexpr int kBoosterBarTag = 123456789;
    static constexpr int kExtensionTag = 20130, kClockTwinTag = 20135, kMovesTwinTag = 20136,
                         kUsedTag = 20137, kFailedTag = 20138, kTryLaterTag = 20139,
                         kPanelGuardTag = 20140;
    enum HudTag { kLivesTag = 7, kGoldTag = 8, kJewelTag = 9 };
    // The wallet's numbers: this far right of their plates' middles, at most this wide; the
    // booster bar's stock numbers at most as wide as a booster.
    static constexpr float kWalletNumberShift = 17.f, kWalletNumberWidth = 60.f;
    static constexpr float kStockNumberWidth = 84.f;
    // Room for the level number on a result panel's level plate, and for a price in its field.
    static constexpr float kPlateNumberWidth = 112.f, kPriceWidth = 80.f;
    enum RowTag { kMapTag = 14, kSoundOnTag, kSoundOffTag, kShareTag, kMoreTag, kPauseTag };
    enum PanelTag {
        kResumeTag = 122,
        kRestartTag = 123,
        kPauseMapTag = 124,
        kWonAgainTag = 145,
        kNextTag = 146,
        kPlayOnTag = 153,
        kDeclineTag = 154,
        kPassTag = 164,
        kLostAgainTag = 165
    };

  private:
    explicit PageGame(const LevelSetup& setup);

    // What the board reports (PageGame_static.cpp).
    void boardCounters(int score, int used, int goalA, int goalB) override;
    void boosterStockChanged() override;
    void queuedBoostersChanged(int cross, int colour, int area) override;
    void introductionStarted(int booster) override;
    void introductionEnded() override;
    bool boardAtRest() override;
    void doubleScoreChanged(bool on) override;
    void boardDead() override;

    // Building (PageGame_hud.cpp).
    void buildBars();
    // Draws the board smaller when the span between the bars is shorter than its rows.
    void fitBoard(int bottom, int top);
    // The window's edges (PageGame_edges.cpp): the bottom bar takes its plate from the
    // background; the bars keep to the window's top and bottom, the board stays on the canvas;
    // the background, the plate and the top panel carry on to the window's edges.
    void splitBottomPlate();
    void keepBarsToEdges();
    void continueBackdrop(glint::Sprite* panel);
    // The panel's touch guard over the whole window, however much the window shows.
    void coverWithGuard(glint::Node* panel);
    // Leaves out the background where the top bar's opaque panel covers it (again after a
    // change of the window, from the whole background).
    void trimBackground();
    // The part of `box` (in `space`'s coordinates) widened to the visible area where the
    // visible area reaches past the canvas, so that the design's own window adds nothing.
    glint::Rect beyondCanvas(const glint::Node* space, const glint::Rect& box) const;
    // Draws the parts that stay still (the background, the bars' plates and panel, the board's
    // tiles) as one picture.
    void bakeStillParts();
    void buildTexts();
    // A label of the display in its font and colour, with room for any counter's text.
    static KXLabelBMFont* hudLabel(const char* text, glint::Color3B colour);
    void buildWallet();
    void buildBoosterBar();
    void buildStars();
    void buildBottomRow();
    // The budget counter (PageGame_clock.cpp).
    void buildBudgetBlinks();
    void showBudget(int used);
    void showMovesLeft(int used, int shown);
    void showTimeLeft(int shown);
    // The counter once the budget (or an extension) has run out: nothing left, steady.
    void showBudgetEnd(int used);
    void earnStars(int from, int to);
    void freshStart();
    // Booster feedback (PageGame_boosters.cpp).
    void buildFeedback();
    void showUsed();
    void showFailed(KXMenu* button);
    // Panels (PageGame_panel.cpp, PageGame_won.cpp).
    void openPauseItems(glint::Layer* p, glint::Node* bg);
    void openOfferItems(glint::Layer* p, glint::Node* bg);
    void openLostItems(glint::Layer* p, glint::Node* bg);
    void openWonItems(glint::Layer* p, glint::Node* bg);
    KXMenu* panelButton(glint::Layer* p, glint::Node* bg, const char* frame, int tag, int z);
    KXSprite* panelPicture(glint::Layer* p, glint::Node* bg, const char* frame, int z);
    void closePanel();
    // Closes the panel and lets the board go on half a second later.
    void resume();
    // The offer refused: the lost panel takes its place.
    void decline();
    void tooFewJewels();
    void playOn();
    // The lost panel's pass: paid once, then to the map (an unlock's notice over it).
    void pass();
    void playAgain();
    void nextLevel();
    // The record points at the next level and the map will walk the marker there.
    void nextLevelRecorded();
    // A level's first completion: a new region's sound, a booster's unlock notice.
    void showProgress(const LevelAttempt::Progress& made);
    void holdBoard();

    LevelSetup setup_;
    LevelAttempt attempt_;
    bool twinPlaced_ = false;    // the moves counter's twin stands where its first blink put it
    int itemKinds_[2] = {0, 0};  // mode 2: the kinds to collect
    // Made once and run again, so that earning a star or the last seconds' blinking allocate
    // nothing in play: the stars' pulses and sparkles, the counter's blinks and the beeps.
    glint::RefPtr<glint::ParticleSystem> starSparks_[3];
    glint::RefPtr<glint::Action> starPulses_[3];
    glint::RefPtr<glint::Action> movesBlink_, movesTwinBlink_, clockBlink_, clockTwinBlink_;
    glint::RefPtr<glint::Action> laterBeeps_[3];
    glint::RefPtr<glint::Action> usedFade_, failedFade_, laterFlight_;
    glint::Node* background_ = nullptr;
    glint::Rect backgroundRect_;  // its texture rectangle and centre before any trimming
    glint::Point backgroundCentre_;
    glint::Sprite* bottomPlate_ = nullptr;  // the bottom bar's part of the background
    glint::Sprite* topPanel_ = nullptr;     // the top bar's opaque panel
    glint::Sprite* besidePanel_[2] = {};    // the background's strips beside the panel
    KXLayerRect* between_ = nullptr;        // the board's clip between the bars
    KXEdgeLayout* edges_ = nullptr;
    glint::BakedLayer* still_ = nullptr;
    glint::Node* priceLabel_ = nullptr;  // the offer's or the pass's price on the open panel
    glint::Color3B priceColour_{255, 255, 255};

    static int64_t s_lastTryLater;  // wall-clock second of the last "Try Later!"
};
