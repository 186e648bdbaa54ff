// Glint headless backend: drives the director without a window, on a virtual clock, with
// scripted input.
//
// Depends on: director.h, application.h.
//
// Design decisions:
// - Every frame is exactly kFrameInterval (1/60 s) of virtual time, whatever the wall clock
//   does, so the same inputs always give the same frames.
// - Input can be sent at once (between frames, as a real device would) or scripted for a frame
//   number: scripted events are delivered in the order they were scripted, just before that
//   frame runs. Locations are design points.
// - While the director is not animating (in the background) frames still pass on the virtual
//   clock but the director's loop is not run, like a real host that stops drawing.
// - Drawing happens only if someone attached a render context to the director.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "glint/application.h"
#include "glint/director.h"
#include "glint/geometry.h"

namespace glint {

// One scripted input.
struct InputEvent {
    // What happens.
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Back,
        Menu,
        Background,
        Foreground
    };

    Kind kind = Kind::TouchDown;
    int touchId = 0;  // finger for touch events
    Point location;   // design point for touch events

    static InputEvent down(int id, Point p) { return {Kind::TouchDown, id, p}; }
    static InputEvent move(int id, Point p) { return {Kind::TouchMove, id, p}; }
    static InputEvent up(int id, Point p) { return {Kind::TouchUp, id, p}; }
    // A finger taken away by the system.
    static InputEvent cancel(int id, Point p) { return {Kind::TouchCancel, id, p}; }
    static InputEvent back() { return {Kind::Back, 0, {}}; }
    static InputEvent menu() { return {Kind::Menu, 0, {}}; }
    static InputEvent background() { return {Kind::Background, 0, {}}; }
    static InputEvent foreground() { return {Kind::Foreground, 0, {}}; }
};

// Runs frames of the director on a virtual clock.
class HeadlessRunner {
  public:
    // Seconds of virtual time per frame.
    static constexpr float kFrameInterval = float(1.0 / 60.0);

    explicit HeadlessRunner(Director& director = Director::instance());

    // Calls the application's launch hook; false when it refuses.
    bool launch(Application& app);

    // ------------------------------------------------------------------ input now

    // Delivers one event at once.
    void send(const InputEvent& event);
    // A finger goes down now.
    void touchDown(int id, Point p) { send(InputEvent::down(id, p)); }
    // A finger moves now.
    void touchMove(int id, Point p) { send(InputEvent::move(id, p)); }
    // A finger lifts now.
    void touchUp(int id, Point p) { send(InputEvent::up(id, p)); }
    // A finger is taken away now.
    void touchCancel(int id, Point p) { send(InputEvent::cancel(id, p)); }
    // The back key now.
    void pressBack() { send(InputEvent::back()); }
    // Goes to the background now: cancels touches, calls the app's hook (which usually stops
    // animation).
    void enterBackground() { send(InputEvent::background()); }
    // Comes back now: calls the app's hook (which usually starts animation again).
    void enterForeground() { send(InputEvent::foreground()); }

    // ------------------------------------------------------------------ scripted input

    // Delivers `event` just before frame number `frame` (1 is the first frame this runner runs;
    // a frame already run means "before the next one").
    void script(uint64_t frame, const InputEvent& event);
    // A tap: down before the next frame, up before the one after.
    void tap(Point p, int id = 0);
    // Scripted events not delivered yet.
    size_t pendingEvents() const { return script_.size(); }

    // ------------------------------------------------------------------ running

    // Runs one frame; false once the director has ended.
    bool runFrame();
    // Runs up to `n` frames; returns how many ran before the director ended.
    uint64_t runFrames(uint64_t n);
    // Runs frames until `done()` is true (checked after each frame) or `maxFrames` have run;
    // returns whether `done()` became true.
    bool runUntil(const std::function<bool()>& done, uint64_t maxFrames);
    // Frames run by this runner.
    uint64_t frame() const { return frame_; }
    // Virtual seconds passed (frames times the interval).
    double virtualTime() const { return double(frame_) * double(kFrameInterval); }

  private:
    struct Scripted {
        uint64_t frame;
        uint64_t order;
        InputEvent event;
    };

    Director& director_;
    Application* app_ = nullptr;
    std::vector<Scripted> script_;
    uint64_t frame_ = 0;
    uint64_t order_ = 0;
};

}  // namespace glint
