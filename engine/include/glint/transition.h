// Glint transitions: scenes that show the change from one scene to another.
//
// Depends on: scene.h, render_context.h.
//
// Design decisions:
// - A transition is created with its duration and the incoming scene; the outgoing scene is the
//   director's running scene at that moment. Push or replace it like any scene.
// - While it plays, both scenes run (their actions and timers go on), neither is a child of the
//   transition, and new touches are held back by the touch dispatcher.
// - Entering: the outgoing scene is told its exit transition starts, then the incoming scene
//   enters (onEnter). Finishing: the outgoing scene exits (and is cleaned up unless the stack
//   still holds it, as after a push), the incoming scene hears onEnterTransitionFinished, and
//   the transition hands its place in the director's stack to the incoming scene.
// - Replaced before it finishes (another scene change mid-way), the transition exits both
//   scenes that still run and cleans up those the stack no longer holds.
// - Drawing goes through drawScenes(): the scene not on top first, then the one on top. A
//   subclass overrides it (or visit) to clip each scene; incomingScene(), outgoingScene() and
//   isIncomingOnTop() give it what it needs.
// - The animation is driven by the transition's own per-frame update, not by actions on the
//   scenes, so nothing the scenes do to their actions can keep a transition from finishing.
#pragma once

#include "glint/scene.h"

namespace glint {

// Base of all transitions: plays for a duration, then hands over to the incoming scene.
class TransitionScene : public Scene {
  public:
    ~TransitionScene() override;
    bool isTransition() const override { return true; }

    Scene* incomingScene() const { return in_.get(); }
    // The scene being taken away (null when nothing was running, and after the hand-over when
    // it left for good).
    Scene* outgoingScene() const { return out_.get(); }
    // Whether the incoming scene is drawn over the outgoing one.
    virtual bool isIncomingOnTop() const { return true; }
    // Seconds the transition plays.
    float duration() const { return duration_; }
    // Progress so far, 0 to 1.
    float progress() const;
    // Whether the transition has handed over.
    bool isFinished() const { return finished_; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderContext& ctx, const DrawState& parent) override;
    void update(float dt) override;

  protected:
    TransitionScene(float duration, Scene* incoming);
    // Places the scenes for progress `t` (0..1); the base leaves them where they are.
    virtual void layout(float t);
    // Draws both scenes in order; override to clip them.
    virtual void drawScenes(RenderContext& ctx, const DrawState& state);
    // Hands over to the incoming scene; called when the duration has passed.
    void finish();
    // Where the incoming scene rests (its position when the transition started).
    Point incomingRestPosition() const { return inStart_; }
    // Where the outgoing scene rests.
    Point outgoingRestPosition() const { return outStart_; }

  private:
    void restorePositions();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    Point inStart_, outStart_;
    float duration_;
    double elapsed_ = 0.0;
    bool finished_ = false;
    bool holdingTouches_ = false;
};

// The incoming scene slides in from one edge, pushing the outgoing scene out of the other.
class SlideInTransition : public TransitionScene {
  public:
    // The edge the incoming scene comes from.
    enum class Edge { Left, Right, Top, Bottom };

    // A slide of `duration` seconds bringing `incoming` in from `from` (autoreleased); null
    // without an incoming scene.
    static SlideInTransition* create(float duration, Scene* incoming, Edge from);

    Edge edge() const { return edge_; }
    // Whether the slide runs along the x axis.
    bool isHorizontal() const { return edge_ == Edge::Left || edge_ == Edge::Right; }

  protected:
    SlideInTransition(float duration, Scene* incoming, Edge from);
    void layout(float t) override;

  private:
    Edge edge_;
};

}  // namespace glint
