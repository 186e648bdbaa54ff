/*
 * Plays numbered sound effects and gives the screens one shared click guard. takeOver() builds the
 * guard once, then moves the same node from screen to screen and resets its state each time. A
 * press goes through lock(), which asks the holds first, then the engagement, and then starts a
 * timer whose end calls ulock(). Engagement is compared in whole wall-clock seconds, while timed
 * holds run on the director's frame time.
 */
#include "hNode.h"

#include "kexovo.h"
#include "record/PageData.h"

#include "glint/actions.h"
#include "glint/audio.h"
#include "glint/director.h"

#include <algorithm>
#include <cstdio>

bool hNode::s_soundOn = true;
hNode* hNode::only = nullptr;

namespace {

// The file of effect n (n from 0 to 58).
void effectFile(int n, char (&file)[32]) {
    if (n == 0) std::snprintf(file, sizeof file, "music/menu.wav");
    else std::snprintf(file, sizeof file, "music/fs_%02d.wav", n);
}

}  // namespace

// Numbers 59 to 90 share the last file, so 75 plays fs_58.wav, while 91 or -1 plays nothing.
void hNode::s_fsPM(int n) {
    if (!s_soundOn || n > 90 || n < 0) return;
    char file[32];
    effectFile(n > 58 ? 58 : n, file);
    glint::AudioEngine::shared().playEffect(file);
}

namespace {

int64_t wallSeconds() { return kx_now() / 1000000; }
double frameTime() { return glint::Director::instance().totalTime(); }

}  // namespace

hNode* hNode::takeOver(glint::Node* screen) {
    if (!only) {
        only = glint::createNode<hNode>();
        only->retain();
        kx_atexit(
            [](void*) {
                // The shared pointer is cleared before the release, so nothing reached from the
                // node's destruction can find a dying guard through it.
                hNode* guard = only;
                only = nullptr;
                if (guard) static_cast<glint::Ref*>(guard)->release();
            },
            nullptr);
    }
    hNode* guard = only;
    // The node's own lock timer belongs to the screen it leaves.
    if (guard->parent()) guard->removeFromParent(true);
    guard->soundOn = PageData::shareData()->sound;
    // Leaving the old screen drops the timer that would have called ulock(), so the engagement has
    // to be cleared by hand here.
    guard->engaged = 0;
    guard->lockTime = kLockTime;
    guard->holding_ = false;
    guard->heldUntil_ = 0.0;
    if (screen) screen->addChild(guard);
    return guard;
}

bool hNode::lock(bool withSound) {
    // The click sounds before the checks, so a refused press is still heard.
    if (soundOn && withSound) glint::AudioEngine::shared().playEffect("music/menu.wav");
    if (isHeld()) return false;
    if (engaged) {
        // Whole seconds are compared: after a press at 10.98, one at 11.01 passes even while
        // engaged, as 11 - 10 is 1.
        pressTime = wallSeconds();
        if (pressTime - lastPress <= 0) return false;
    }
    lastPress = wallSeconds();
    // An older timer left running would end the new engagement too early.
    stopAllActions();
    runAction(glint::Sequence::create(
        {glint::DelayTime::create(lockTime), glint::Call::create([this] { ulock(); })}));
    engaged = 1;
    return true;
}

void hNode::ulock() { engaged = 0; }

void hNode::holdFor(float seconds) {
    // With a hold until 12.0, holdFor(0.5) at 10.0 leaves 12.0 in place.
    heldUntil_ = std::max(heldUntil_, frameTime() + static_cast<double>(seconds));
}

void hNode::hold() { holding_ = true; }

// A timed hold is separate and still runs to its end after this.
void hNode::unhold() { holding_ = false; }

bool hNode::isHeld() const { return holding_ || frameTime() < heldUntil_; }

void hNode::s_preloadPM(int n) {
    if (n > 90 || n < 0) return;
    char file[32];
    effectFile(n > 58 ? 58 : n, file);
    glint::AudioEngine::shared().preloadEffect(file);
}
