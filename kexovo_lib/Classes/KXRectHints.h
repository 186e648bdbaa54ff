// kexovo hint layer: a development overlay that carries two texts and a number for whoever
// creates it; it listens to single touches at a high priority without ever claiming one, so it
// never changes what the screens below receive. The game does not create it.
//
// Depends on: the engine layer.
#pragma once

#include <string>

#include "glint/layer.h"

class KXRectHints : public glint::Layer {
  public:
    // Touch priority: ahead of menus (-128) and of the scroll views.
    static constexpr int kTouchPriority = -137;

    // A hint layer holding a, b and n (autoreleased).
    static KXRectHints* create(const char* a, const char* b, int n);

    KXRectHints(const char* a, const char* b, int n);
    bool init() override;

    // Removes child with clean-up (a call-back target for the overlays it shows).
    void doClean(glint::Node* child);
    // Never claims a touch.
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;

    const std::string& firstText() const { return a_; }
    const std::string& secondText() const { return b_; }
    int number() const { return n_; }

  private:
    std::string a_, b_;
    int n_;
};
