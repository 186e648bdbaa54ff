// The touch-counter overlay of a button: a development aid that marks the button just touched
// with a framed number (kx_get_touch_counter) for a second, then fades it out. Not used by the
// game.
#pragma once

#include "KXMenu.h"
#include "glint/layer.h"

// The frame behind the button: a black frame of 16-point bars around a blue one of 8.
class KXMenuLayoutBG : public glint::Layer {
  public:
    // Adds the frame (behind) and the counter (in front) to menu; they fade out after 1 s.
    static void addLayout(KXMenu* menu, glint::Touch* touch);
    static KXMenuLayoutBG* create(glint::Size size) {
        return glint::createNode<KXMenuLayoutBG>(size);
    }
    explicit KXMenuLayoutBG(glint::Size size) : size_(size) {}
    bool init() override;

  private:
    glint::Size size_;
};

// The counter in front of the button: white text with a black outline.
class KXMenuLayoutFG : public glint::Layer {
  public:
    static KXMenuLayoutFG* create(glint::Size size, const char* text) {
        return glint::createNode<KXMenuLayoutFG>(size, text);
    }
    KXMenuLayoutFG(glint::Size size, const char* text) : size_(size), text_(text ? text : "") {}
    bool init() override;

  private:
    glint::Size size_;
    std::string text_;
};
