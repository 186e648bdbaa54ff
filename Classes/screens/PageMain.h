// PageMain: the map. A tall picture of the game's world (1128 x 4000) on which the 105 levels sit
// as numbered buttons along a winding path; the player drags it up and down (a fling runs on and
// slows down, a drag released past the ends bounces back), taps a level, watches the marker walk
// to it and gets the level-start panel, which draws the level's mode and shows its goal, best
// result, stars and three boosters. From the map the shop, the lives offers, help, the title
// page, sharing and more apps are reached. After a won level the marker walks on to the next
// level by itself and its panel opens.
//
// Depends on: the framework's scene stack, geometry, buttons, labels, particles and random
// numbers; the effects library; the click guard (hNode) and the delayed calls (h_call); the
// board's level rules (goal, drop-item kinds); the lives rules (PageShop); the record.
//
// The class is split into units by concern: PageMain.cpp (building the map), PageMain_drag.cpp
// (dragging and the fling), PageMain_choose.cpp (tapping a level, the walk, the arrival),
// PageMain_panel.cpp (the level-start panel), PageMain_menu.cpp (the wallet and menu buttons).
#pragma once

#include "board/h_class.h"

#include "glint/color_layer.h"
#include "glint/layer.h"

#include <cstdint>

class KXEdgeLayout;
class KXLabelBMFont;
class KXMenu;
class KXScene;
class KXSprite;
class h_call;
class hNode;
namespace glint {
class Sprite;
}

class PageMain : public glint::Layer {
  public:
    // The map layer's size.
    static constexpr float kMapWidth = 1128.f, kMapHeight = 4000.f;
    // Tags on the map layer: a level's button is tagged with its index, its picture with this
    // base plus the index.
    static constexpr int kPictureTag = 12288;
    // The marker stands this far above its level's point; the walk passes this far above.
    static constexpr float kMarkerRise = 60.f, kPathRise = 20.f;
    // frameCount once the release of a touch has been handled.
    static constexpr uint32_t kReleaseHandled = 16385;
    // Room for the stock number on its badge under a panel's booster.
    static constexpr float kStockNumberWidth = 34.f;
    // Draw orders on the screen.
    static constexpr int kMapZ = 1, kMenuZ = 50, kLabelZ = 51, kDimZ = 99, kPanelZ = 100;

    // The map in a scene-stack entry named "PageMain" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();
    // The launch preamble with the map's factory; the caller pushes or replaces with it.
    static KXScene* __scene2(const char* file, int line);

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;

    // ------------------------------------------------------------------ dragging and the fling
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void touchMoved(glint::Touch* touch, glint::Event* event) override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void touchCancelled(glint::Touch* touch, glint::Event* event) override;
    void my_up(float dt);
    // End of a bounce back into the bounds.
    void eup_layer();

    // ------------------------------------------------------------------ choosing a level
    void CallPlay(KXMenu* button);
    void eCallPlay();
    void CallPlay1(KXSprite* picture);
    void CallPlay2(KXSprite* picture);
    void show_gamelayer();
    // Draws the level's mode and builds its level-start panel.
    glint::Layer* GameLayer(int level);

    // ------------------------------------------------------------------ buttons
    void GoGame(KXMenu* button);
    void GoBack(KXMenu* button);
    void GoShop(KXMenu* button);
    void CallLives(KXMenu* button);
    void CallShop(KXMenu* button);
    void CallShare(KXMenu* button);
    void CallMore(KXMenu* button);
    void CallHelp(KXMenu* button);
    void CallBack(KXMenu* button);

    // The region effect: a firework at the screen centre.
    void liZi(float dt);
    // The pop-in of a panel icon, then its lasting swell.
    void actionJX(glint::Node* sprite);
    void actionJX1(glint::Node* sprite);

    // ------------------------------------------------------------------ what a test looks at
    glint::Layer* map() const { return mapLayer; }
    KXEdgeLayout* edges() const { return edges_; }
    glint::Sprite* marker() const { return playerMarker; }
    glint::Layer* levelPanel() const { return panel; }
    KXMenu* panelPlayButton() const { return panelPlay_; }
    h_call* delayedCalls() const { return calls; }
    glint::Point levelPoint(int level) const { return levelPoints[level]; }
    // The bounds the map's position stays in at rest.
    glint::Rect bounds() const { return glint::Rect(minX, minY, maxX - minX, maxY - minY); }
    float centre() const { return centreX; }
    float flingVelocity() const;
    bool isTouching() const { return touching != 0; }
    int panelBoosterAt(int slot) const { return panelBooster[slot]; }
    hNode* clickGuard() const { return guard; }
    KXLabelBMFont* livesText() const { return livesLabel; }
    // The number of region signs on the map and sign k's box (its board, post and padlock) on
    // the screen, wherever the map stands now.
    static constexpr int kSigns = 6;
    glint::Rect signBox(int k) const;
    // The bottom of the wallet row on the screen.
    float walletBottom() const;

  private:
    void addLevel(int i, int region);
    void addMenu();
    // The drag bounds against the window's top and bottom (again when the window changes).
    void boundByWindow();
    void handOver();
    void refreshWallet();
    // Clamps a position into the bounds.
    glint::Point clamped(glint::Point p) const;
    // The map's y at rest near y: lowered so that no region sign rests under the wallet row.
    float restingY(float y) const;
    // Ends a drag, bounce or fling at once (a walk takes the map over).
    void stopScrolling();
    // The walk of the marker (and the map beneath it) through the levels from c to t.
    void walk(int c, int t);
    void arrive();
    // The position of level i's button on the map layer (null when it has none).
    KXMenu* levelButton(int i) const;
    KXSprite* levelPicture(int i) const;
    void addPanelBoosters(glint::Layer* layer, glint::Node* background);
    // The panel's line that says what to do and in how many seconds or moves.
    void addBudgetLine(glint::Layer* layer, glint::Point at, int mode, int budget);

    hNode* guard = nullptr;
    h_call* calls = nullptr;
    hc_queue<glint::Point> levelPoints;
    glint::Layer* mapLayer = nullptr;
    glint::Sprite* playerMarker = nullptr;
    KXMenu* pendingButton = nullptr;
    glint::ColorLayer* dimLayer = nullptr;
    glint::Layer* panel = nullptr;
    KXLabelBMFont* goldLabel = nullptr;
    KXLabelBMFont* jewelLabel = nullptr;
    KXLabelBMFont* livesLabel = nullptr;
    int panelBooster[3] = {-1, -1, -1};
    KXLabelBMFont* panelCount[3] = {};
    glint::Node* panelBadge[3] = {};  // the light badge under a stock
    glint::Node* panelLock[3] = {};
    uint8_t touching = 0;
    uint32_t frameCount = kReleaseHandled;
    glint::Point touchStart, touchEnd, touchStartLoc, mapStartPos, dragPos;
    float centreX = 0.f, minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    uint8_t revealPending = 0;
    KXMenu* panelPlay_ = nullptr;
    KXEdgeLayout* edges_ = nullptr;
    glint::Node* walletPlate_ = nullptr;  // the lives plate, on the wallet's row
};
