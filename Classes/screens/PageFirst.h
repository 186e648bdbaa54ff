// PageFirst: the title page the game starts on — a twinkling sky with drifting clouds, the
// game's logo on which a jewel lands and bursts every 200 frames, and three buttons that pop in
// on the first frame: play (to the map), share and more apps. What happened to the saved
// progress (a record brought back, one lost, another game running on it) is told over it once,
// in a notice (title_notice.h).
//
// Depends on: the framework's scene stack, geometry, buttons and state sprites; the effects
// library (JXaction_class); the shared click guard (hNode); the player's record (mapFlags).
#pragma once

#include "glint/layer.h"

#include <cstdint>

class KXEdgeLayout;
class KXMenu;
class KXScene;
class hNode;

class PageFirst : public glint::Layer {
  public:
    // Button tags.
    static constexpr int kPlayTag = 3, kShareTag = 4, kMoreTag = 5;
    // The logo's tag, and the notice's.
    static constexpr int kTitleTag = 2, kNoticeTag = 6;
    // The frame count the page starts at; the buttons appear then and pulse from 200 on, the
    // burst plays whenever it is a multiple of 200.
    static constexpr uint32_t kFirstTick = 120;

    // The page in a scene-stack entry named "PageFirst" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();

    bool init() override;
    void keyBackClicked() override;
    // Every frame.
    void my_up(float dt);
    // The three buttons, by tag.
    void CallBack(KXMenu* button);

    KXMenu* buttonAt(int i) const { return buttons[i]; }
    uint32_t tickCount() const { return tick; }
    KXEdgeLayout* edges() const { return edges_; }

  private:
    void showButtons();

    KXMenu* buttons[3] = {};
    uint32_t tick = kFirstTick;
    hNode* guard = nullptr;
    KXEdgeLayout* edges_ = nullptr;
};
