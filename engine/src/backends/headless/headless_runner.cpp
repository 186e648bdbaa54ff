/*
 * Drives a director frame by frame from scripted input instead of a window. Events wait in a list
 * sorted by frame; runFrame() advances the frame count, delivers what is due through send(), then
 * steps the director by a fixed interval. runFrames() and runUntil() just repeat runFrame(), while
 * a direct send() skips the script and acts at once.
 */
#include "glint/backends/headless_runner.h"

#include <algorithm>

#include "glint/log.h"
#include "glint/platform_pumps.h"

namespace glint {

HeadlessRunner::HeadlessRunner(Director& director) : director_(director) {
    installPlatformPumps(director);
}

bool HeadlessRunner::launch(Application& app) {
    app_ = &app;
    return app.didFinishLaunching();
}

void HeadlessRunner::send(const InputEvent& e) {
    TouchDispatcher& touches = director_.touchDispatcher();
    switch (e.kind) {
        case InputEvent::Kind::TouchDown: touches.touchDown(e.touchId, e.location); break;
        case InputEvent::Kind::TouchMove: touches.touchMove(e.touchId, e.location); break;
        case InputEvent::Kind::TouchUp: touches.touchUp(e.touchId, e.location); break;
        case InputEvent::Kind::TouchCancel: touches.touchCancel(e.touchId, e.location); break;
        case InputEvent::Kind::Back: director_.keypadDispatcher().dispatchBack(); break;
        case InputEvent::Kind::Menu: director_.keypadDispatcher().dispatchMenu(); break;
        case InputEvent::Kind::Background:
            // Cancels go out first, so touch delegates have let go of their fingers before the app
            // hears of the background.
            touches.cancelAllTouches();
            if (app_) app_->didEnterBackground();
            break;
        case InputEvent::Kind::Foreground:
            if (app_) app_->willEnterForeground();
            break;
    }
}

void HeadlessRunner::script(uint64_t frame, const InputEvent& event) {
    // Past and current frames become the next one: with frame_ at 5, a request for 3 or 5 lands on
    // 6.
    Scripted s{std::max(frame, frame_ + 1), order_++, event};
    // Keep the script sorted by (frame, order) so delivery is a walk from the front.
    auto pos = std::upper_bound(
        script_.begin(), script_.end(), s, [](const Scripted& a, const Scripted& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
        });
    script_.insert(pos, s);
}

void HeadlessRunner::tap(Point p, int id) {
    script(frame_ + 1, InputEvent::down(id, p));
    script(frame_ + 2, InputEvent::up(id, p));
}

bool HeadlessRunner::runFrame() {
    if (director_.hasEnded()) return false;
    ++frame_;
    size_t due = 0;
    while (due < script_.size() && script_[due].frame <= frame_) ++due;
    if (due > 0) {
        // Take the due events out first: a delivered event may script more.
        std::vector<Scripted> now(script_.begin(), script_.begin() + ptrdiff_t(due));
        script_.erase(script_.begin(), script_.begin() + ptrdiff_t(due));
        for (const Scripted& s : now) send(s.event);
    }
    // A director that is not animating still gets its input, and the frame still counts.
    if (director_.isAnimating()) director_.mainLoop(kFrameInterval);
    return !director_.hasEnded();
}

uint64_t HeadlessRunner::runFrames(uint64_t n) {
    uint64_t ran = 0;
    while (ran < n && runFrame()) ++ran;
    // The frame in which the director ends is not counted: ending during the third gives 2.
    return ran;
}

bool HeadlessRunner::runUntil(const std::function<bool()>& done, uint64_t maxFrames) {
    for (uint64_t i = 0; i < maxFrames; ++i) {
        // The last frame may have met the condition even though the director ended in it.
        if (!runFrame()) return done();
        if (done()) return true;
    }
    return false;
}

}  // namespace glint
