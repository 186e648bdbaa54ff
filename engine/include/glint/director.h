// Glint director: the frame loop, the running scene and the scene stack.
//
// Depends on: scene.h, scheduler.h, action_manager.h, touch_dispatcher.h, keypad.h,
// render_context.h, autorelease_pool.h, view.h (the director owns the view).
//
// Design decisions:
// - One director per process (Director::instance()); backends drive it by calling mainLoop()
//   once per frame with the frame interval (the headless backend with exactly 1/60 s).
// - A frame: the "before update" pumps (platform work that must reach the main thread, such as
//   HTTP answers), the scheduler's tick (actions first, then updates and timers) unless paused,
//   the switch to a new scene if one was asked for, drawing when a render context is attached,
//   the "after draw" pumps, and the drain of the autorelease pool.
// - Scene changes asked for at any time (touch handler, timer, action call-back) change the
//   stack at once but switch the running scene only at that point of the frame, so the old
//   scene finishes its callbacks undisturbed. runningScene() stays the old scene until then.
// - Push: the covered scene exits (without cleanup) and stays in the stack; pop and replace:
//   the scene that leaves exits and is cleaned up. Scenes dropped from the stack that do not
//   run are cleaned up at the switch, unless the new scene is a transition bringing them back.
// - When the new scene is a transition whose outgoing scene is the running one, the running
//   scene is left running: the transition takes over its exit when it finishes.
// - The scheduler is replaceable; the action manager runs on whichever scheduler it was
//   scheduled on (the director schedules it on its first one at kActionManagerPriority; whoever
//   installs another scheduler schedules it there).
// - end() takes effect at the next frame: every scene exits and is cleaned up, touch and keypad
//   delegates are released, timers and actions dropped, pools drained; hasEnded() tells the
//   backend to stop. reset() does the same at once and makes the director usable again (tests).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "glint/action_manager.h"
#include "glint/geometry.h"
#include "glint/keypad.h"
#include "glint/ref.h"
#include "glint/render_context.h"
#include "glint/scene.h"
#include "glint/scheduler.h"
#include "glint/touch_dispatcher.h"
#include "glint/view.h"

namespace glint {

// When a frame pump runs within a frame.
enum class PumpPhase {
    BeforeUpdate,  // first thing in the frame, before input-driven updates and actions
    AfterDraw,     // after drawing, before the autorelease pool drains
};

// Identifies a frame pump for removal.
using PumpId = uint64_t;

// Owner of the frame loop and the scenes.
class Director {
  public:
    // The process-wide director.
    static Director& instance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ------------------------------------------------------------------ scenes

    // Starts with `scene` as the only scene (the switch happens in the next frame).
    void runWithScene(Scene* scene);
    // Covers the running scene with `scene`.
    void pushScene(Scene* scene);
    // Goes back to the scene below the top; with a single scene, ends the director.
    void popScene();
    // Pops every scene above the bottom one.
    void popToRootScene();
    // Replaces the top scene with `scene`.
    void replaceScene(Scene* scene);
    // The scene currently running (a transition while one plays), or null.
    Scene* runningScene() const { return running_.get(); }
    // Number of scenes in the stack.
    size_t sceneCount() const { return stack_.size(); }
    // The scene at `index` of the stack (0 is the bottom), or null.
    Scene* sceneAt(size_t index) const;
    bool isSceneInStack(const Scene* scene) const;
    // Engine-internal: a finished transition hands its place in the stack to its incoming
    // scene, which is already running. Returns false when the stack no longer holds it.
    bool transitionFinished(Scene* transition, Scene* incoming);
    // The scene the director is switching to right now (during the exit notifications of the
    // scene it leaves), else null.
    Scene* sceneBeingEntered() const { return entering_; }

    // ------------------------------------------------------------------ frame loop

    // Runs one frame of `dt` seconds; backends call it once per frame while animating.
    void mainLoop(float dt);
    // Stops ticking the scheduler (drawing goes on). Safe from any thread (a host's bridge
    // pauses the game from its UI thread).
    void pause() { paused_ = true; }
    // Ticks the scheduler again. Safe from any thread.
    void resume() { paused_ = false; }
    // Whether the scheduler is paused.
    bool isPaused() const { return paused_; }
    // Asks the backend to stop calling mainLoop (going to the background). Any thread.
    void stopAnimation() { animating_ = false; }
    // Asks the backend to call mainLoop again. Any thread.
    void startAnimation() { animating_ = true; }
    // Whether the backend should run frames.
    bool isAnimating() const { return animating_; }
    // Whether a renderer should overlay frame statistics (off by default).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }
    // Seconds between frames the backend should aim for.
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // Ends the director at the end of the current frame (or at the next one when called between
    // frames).
    void end() { endRequested_ = true; }
    // Ends it as end() does, because something failed: the process is to exit with
    // `exitStatus` (non-zero; the first one asked for is kept) after the player has read why.
    void endWithFailure(int exitStatus = 1) {
        if (exitStatus_ == 0) exitStatus_ = exitStatus == 0 ? 1 : exitStatus;
        endRequested_ = true;
    }
    // 0, or the status an endWithFailure asked for.
    int exitStatus() const { return exitStatus_; }
    // Ends at once; hosts call it before the process exits (unless the director has ended).
    void shutdown();
    // Whether the director has ended (backends stop their loop).
    bool hasEnded() const { return ended_; }
    // Frames run so far.
    uint64_t frameCount() const { return frames_; }
    // Interval of the current (or last) frame.
    float deltaTime() const { return dt_; }
    // Seconds of frame time run so far.
    double totalTime() const { return totalTime_; }
    // Ends everything at once and returns to the state of a fresh process (tests, tools);
    // frame pumps stay registered (their owners remove them).
    void reset();

    // ------------------------------------------------------------------ pumps

    // Adds work to run once per frame in `phase`; returns its id.
    PumpId addFramePump(PumpPhase phase, std::function<void()> pump);
    // Removes a pump (also from inside a pump).
    void removeFramePump(PumpId id);

    // ------------------------------------------------------------------ services

    // The scheduler that the frame ticks.
    Scheduler* scheduler() const { return scheduler_.get(); }
    // Installs another scheduler (retained); the old one is released after the current frame.
    void setScheduler(Scheduler* scheduler);
    // The action manager nodes run their actions on.
    ActionManager* actionManager() const { return actionManager_.get(); }
    TouchDispatcher& touchDispatcher() { return touch_; }
    // Back-key dispatch.
    KeypadDispatcher& keypadDispatcher() { return keypad_; }

    // ------------------------------------------------------------------ view and drawing

    // How the design canvas maps onto the window (View::shared() is this view). Backends set
    // the frame size, the application the design resolution and policy.
    View& view() { return view_; }
    const View& view() const { return view_; }
    // The size scenes fill (the design size).
    Size winSize() const { return view_.designResolution(); }
    // The window's drawable size in pixels.
    Size frameSize() const { return view_.frameSize(); }
    // Size of the visible part of the design canvas.
    Size visibleSize() const { return view_.visibleSize(); }
    // Bottom-left of the visible part of the design canvas.
    Point visibleOrigin() const { return view_.visibleOrigin(); }
    // Attaches a renderer (not owned); null draws nothing.
    void setRenderContext(RenderContext* ctx) { renderContext_ = ctx; }
    // The attached renderer, or null.
    RenderContext* renderContext() const { return renderContext_; }
    // Draws the running scene now (without ticking); no-op without a renderer.
    void drawScene();

  private:
    Director();
    void applyPendingScene();
    void purge();
    void runPumps(PumpPhase phase);
    void dropFromStack(RefPtr<Scene> scene);
    void cleanUpDropped(Scene* next);
    void installDefaults();
    void resetView();

    std::vector<RefPtr<Scene>> stack_;
    std::vector<RefPtr<Scene>> dropped_;  // left the stack; cleaned up at the next switch
    RefPtr<Scene> running_;
    Scene* entering_ = nullptr;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    TouchDispatcher touch_;
    KeypadDispatcher keypad_;
    View view_;
    RenderContext* renderContext_ = nullptr;

    struct Pump {
        PumpId id;
        PumpPhase phase;
        std::function<void()> fn;
        bool dead;
    };
    std::vector<std::unique_ptr<Pump>> pumps_;  // stable addresses: pumps may add pumps
    PumpId nextPump_ = 1;
    int pumpDepth_ = 0;

    double animationInterval_ = 1.0 / 60.0;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    float dt_ = 0.f;
    std::atomic<bool> paused_ = false;
    std::atomic<bool> animating_ = true;
    bool displayStats_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
    bool inLoop_ = false;
};

}  // namespace glint
