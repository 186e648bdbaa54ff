// PageLives: the page a player without lives sees. It counts down to the next life, offers the
// shop's lives page, and leaves by itself once a life is back: to the map, or back into the
// level when the result panel sent the player here (the record's outOfLives).
//
// Depends on: the lives rules (PageShop), the framework's scene stack, geometry, buttons,
// labels and screenshots; the click guard; the record.
#pragma once

#include "glint/layer.h"

class KXLabelBMFont;
class KXMenu;
class KXScene;
class hNode;

class PageLives : public glint::Layer {
  public:
    // Seconds between two looks at the lives.
    static constexpr float kTick = 0.5f;

    // The page in a scene-stack entry named "PageLives" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();

    bool init() override;
    void onEnter() override;
    void keyBackClicked() override;
    // Every 0.5 s: the countdown, or leaving once a life is back.
    void my_up(float dt);
    // The close button: with no life, the title page; else as when a life is back.
    void CallBack(KXMenu* button);
    // The buy button: the shop's lives page, coming back here.
    void CallMenu(KXMenu* button);

    // "%02d:%02d" of the seconds to the next life.
    static void countdownText(char* out, int size);
    KXLabelBMFont* countdown() const { return countdownLabel; }
    KXMenu* closeButton() const { return close_; }
    KXMenu* buyButton() const { return buy_; }
    hNode* clickGuard() const { return guard; }

  private:
    // Where a player with a life goes from here (nowhere for an unknown outOfLives).
    void leave();

    KXLabelBMFont* countdownLabel = nullptr;
    KXMenu* close_ = nullptr;
    KXMenu* buy_ = nullptr;
    hNode* guard = nullptr;
};
