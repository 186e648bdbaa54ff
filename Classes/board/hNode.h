// hNode: small helpers the screens and the board share — the sound-effect player and the screens'
// click guard.
//
// The click guard is one node, hNode::only, that every screen takes over when it is built (it
// moves to the new screen as a child). Every button handler of the map, the lives page, the shop
// and the title and help pages starts with lock(true), which plays the click and refuses a press
// that follows an accepted one within the lock time in the same wall-clock second.
//
// Beyond that, a screen holds the guard while something runs that a press must not cut into (the
// marker walking on the map, a panel or shop page opening or closing, a scene change on its way):
// every press is refused until the hold ends. A hold ends by itself after its time, and a screen
// taking the guard over starts without one, so a hold never outlives the screen that made it.
//
// Depends on: the engine's node, actions and audio; the framework's clock; the player's record
// (the sound setting a screen copies when it takes the guard over).
#pragma once

#include "glint/node.h"

#include <cstdint>

class hNode : public glint::Node {
  public:
    // The lock time every screen uses, seconds.
    static constexpr float kLockTime = 0.05f;

    // Whether effects are heard; the screens switch it with the record's sound setting.
    static bool s_soundOn;
    // Plays effect n: 0 is "music/menu.wav", 1-58 "music/fs_NN.wav" (above 58 plays 58), and
    // nothing above 90 or while sound is off.
    static void s_fsPM(int n);
    // Loads effect n ahead of its first play, so that playing it later finds it ready.
    static void s_preloadPM(int n);

    // The shared guard (created on first use, released by the framework's exit hooks), or null
    // before the first takeOver().
    static hNode* only;
    // What a screen does when it is built: the shared guard leaves its previous screen, takes the
    // record's sound setting, disengages, drops any hold and becomes a child of screen. Returns it.
    static hNode* takeOver(glint::Node* screen);

    // A press: plays the click when withSound and sound is on; refused (false) while held, or
    // while engaged within the same wall-clock second as the last accepted press. An accepted
    // press engages the guard for the lock time.
    bool lock(bool withSound);
    // Ends the engagement (the lock time's end).
    void ulock();

    // Refuses every press for the next `seconds` of frame time (a longer running hold stays).
    void holdFor(float seconds);
    // Refuses every press until unhold() (or the next takeOver()). Not named release(): that is
    // the reference count's.
    void hold();
    void unhold();
    // Whether presses are refused by a hold now.
    bool isHeld() const;

    bool isEngaged() const { return engaged != 0; }
    bool isSoundOn() const { return soundOn != 0; }

  private:
    uint8_t engaged = 0;
    float lockTime = kLockTime;
    uint8_t soundOn = 1;
    int64_t lastPress = 0;  // wall-clock seconds
    int64_t pressTime = 0;

    bool holding_ = false;    // an open hold, until unhold()
    double heldUntil_ = 0.0;  // frame time at which a timed hold ends
};
