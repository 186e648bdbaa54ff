// kexovo slide transitions: the engine's slide-in from one side, with a gap between the scenes.
//
// Each scene is drawn inside a clip that travels with it, inset by half the gap on the side
// that faces the other scene, so a band of the full gap width stays empty between the two
// while they slide. The clips come from the framework's scissor stack, which must be empty
// before and after a transition draws.
#pragma once

#include "glint/transition.h"

// Tag of a node on the outgoing KXScene that every slide removes when it is created.
inline constexpr int kKXSlideRemovesTag = 125372543;

// What the four transitions share.
class KXTransitionSlideIn : public glint::SlideInTransition {
  public:
    // Half the gap between the two scenes, points.
    float halfGap() const { return halfGap_; }

    void onEnter() override;

  protected:
    KXTransitionSlideIn(float duration, glint::Scene* scene, Edge from, float gap);
    void drawScenes(glint::RenderContext& ctx, const glint::DrawState& state) override;
    // Removes the tagged node from the running scene before a slide starts.
    static void removeTaggedChildOfRunningScene();

  private:
    float halfGap_;
};

// One side's transition: Self is the class, From the edge it brings the scene in from.
template <class Self, glint::SlideInTransition::Edge From>
class KXTransitionSlideInSide : public KXTransitionSlideIn {
  public:
    // A slide of duration seconds with gap points between the scenes (autoreleased); null
    // without a scene.
    static Self* create(float duration, glint::Scene* scene, float gap) {
        removeTaggedChildOfRunningScene();
        return glint::createNode<Self>(duration, scene, gap);
    }
    KXTransitionSlideInSide(float duration, glint::Scene* scene, float gap)
        : KXTransitionSlideIn(duration, scene, From, gap) {}
};

// Brings the scene in from the left.
class KXTransitionSlideInL
    : public KXTransitionSlideInSide<KXTransitionSlideInL, glint::SlideInTransition::Edge::Left> {
  public:
    using KXTransitionSlideInSide::KXTransitionSlideInSide;
};

// Brings the scene in from the right.
class KXTransitionSlideInR
    : public KXTransitionSlideInSide<KXTransitionSlideInR, glint::SlideInTransition::Edge::Right> {
  public:
    using KXTransitionSlideInSide::KXTransitionSlideInSide;
};

// Brings the scene in from the top.
class KXTransitionSlideInT
    : public KXTransitionSlideInSide<KXTransitionSlideInT, glint::SlideInTransition::Edge::Top> {
  public:
    using KXTransitionSlideInSide::KXTransitionSlideInSide;
};

// Brings the scene in from the bottom.
class KXTransitionSlideInB
    : public KXTransitionSlideInSide<KXTransitionSlideInB, glint::SlideInTransition::Edge::Bottom> {
  public:
    using KXTransitionSlideInSide::KXTransitionSlideInSide;
};
