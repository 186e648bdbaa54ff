// touch_shield: what makes a panel modal. A shield is a layer that claims and swallows every
// touch that reaches it, so nothing of the screen behind a panel answers while the panel is
// open; the panel's own buttons sit above it in the touch order.
//
//   TouchShield* shield = TouchShield::create();
//   panel->addChild(shield, -100);
//   button->setKXMenuPriority(TouchShield::kAbovePriority);  // each of the panel's buttons
//
// Buttons keep the framework's default priority (-128); the shield hears a touch before them.
#pragma once

#include "glint/layer.h"

class TouchShield : public glint::Layer {
  public:
    // Touch priorities: the shield, and the buttons of the panel it guards.
    static constexpr int kPriority = -130;
    static constexpr int kAbovePriority = -131;

    static TouchShield* create();
    bool init() override;
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
};
