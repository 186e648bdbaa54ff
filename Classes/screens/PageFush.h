// PageFush: the reshuffle wheel. A dead board pushes it over the in-level screen: a wheel of
// the ten digits spins by itself and stops on one. A digit not drawn before in this attempt is
// used up and play goes on with the reshuffled board; a digit drawn before ends the attempt
// (the in-level screen opens its lost panel). Either way the page returns to the in-level
// screen by itself half a second after the wheel stops.
//
// Depends on: the framework's scene stack, geometry, sprites and bitmap-font labels.
#pragma once

#include "glint/layer.h"

#include <cstdint>

class KXScene;

class PageFush : public glint::Layer {
  public:
    // One byte per digit: 1 still available in this attempt, 0 drawn. A fresh start of a level
    // makes all ten available again.
    static uint8_t m_fushNum[10];
    static void makeAllAvailable();

    // The page in a scene-stack entry named "PageFush" (autoreleased).
    static KXScene* __scene1();
    static KXScene* kx_clone();

    bool init() override;
    // The wheel, every frame.
    void my_up(float dt);
    // Back to the in-level screen.
    void gotogame();

    // The digit the wheel stopped on, -1 while it turns.
    int stoppedOn() const { return stopped_; }
    uint32_t spinLength() const { return spinLength_; }
    // What a test looks at: the wheel's face and digits, the plate and what stands on it.
    glint::Node* disc() const { return disc_; }
    glint::Node* wheelDigit(int i) const { return bigDigits_[i]; }
    glint::Node* rowDigit(int i) const { return smallDigits_[i]; }
    glint::Node* headerPlate() const { return plate_; }
    glint::Node* title() const { return title_; }
    glint::Node* titleLine() const { return line_; }
    // The face inside the wheel's rim, as a share of the picture's half width.
    static constexpr float kFaceShare = 182.f / 200.f;

  private:
    // The wheel's disc (its middle is where the digits turn), the pointer and the title.
    void buildWheel();
    void land(int digit);

    // The plate under the title, its line and the row of digits.
    void addHeaderPlate();
    static constexpr float kDiscRadius = 200.f;
    glint::Node* disc_ = nullptr;
    glint::Node* title_ = nullptr;
    glint::Node* line_ = nullptr;
    glint::Node* plate_ = nullptr;
    glint::Node* bigDigits_[10] = {};
    glint::Node* smallDigits_[10] = {};
    uint32_t spinLength_ = 0;
    uint32_t spinFrame_ = 0;
    int stopped_ = -1;
};
