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
    void drawScenes(glint::RenderContext& ctx, const glint::DrawState& state) override;

    KXTransitionSlideIn(float duration, glint::Scene* scene, Edge from, float gap);
    // Removes the tagged node from the running scene before a slide starts.
    static void removeTaggedChildOfRunningScene();

    template <class T>
    static T* make(float duration, glint::Scene* scene, float gap) {
        removeTaggedChildOfRunningScene();
        return glint::createNode<T>(duration, scene, gap);
    }

private:
    float halfGap_;
};

// Brings the scene in from the left.
class KXTransitionSlideInL : public KXTransitionSlideIn {
public:
    // A slide of duration seconds with gap points between the scenes (autoreleased); null
    // without a scene.
    static KXTransitionSlideInL* create(float duration, glint::Scene* scene, float gap) {
        return make<KXTransitionSlideInL>(duration, scene, gap);
    }
    KXTransitionSlideInL(float duration, glint::Scene* scene, float gap)
        : KXTransitionSlideIn(duration, scene, Edge::Left, gap) {}
};

// Brings the scene in from the right.
class KXTransitionSlideInR : public KXTransitionSlideIn {
public:
    static KXTransitionSlideInR* create(float duration, glint::Scene* scene, float gap) {
        return make<KXTransitionSlideInR>(duration, scene, gap);
    }
    KXTransitionSlideInR(float duration, glint::Scene* scene, float gap)
        : KXTransitionSlideIn(duration, scene, Edge::Right, gap) {}
};

// Brings the scene in from the top.
class KXTransitionSlideInT : public KXTransitionSlideIn {
public:
    static KXTransitionSlideInT* create(float duration, glint::Scene* scene, float gap) {
        return make<KXTransitionSlideInT>(duration, scene, gap);
    }
    KXTransitionSlideInT(float duration, glint::Scene* scene, float gap)
        : KXTransitionSlideIn(duration, scene, Edge::Top, gap) {}
};

// Brings the scene in from the bottom.
class KXTransitionSlideInB : public KXTransitionSlideIn {
public:
    static KXTransitionSlideInB* create(float duration, glint::Scene* scene, float gap) {
        return make<KXTransitionSlideInB>(duration, scene, gap);
    }
    KXTransitionSlideInB(float duration, glint::Scene* scene, float gap)
        : KXTransitionSlideIn(duration, scene, Edge::Bottom, gap) {}
};
