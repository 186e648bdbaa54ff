// JXaction_class: the game's small library of reusable effects — the sparkle of buttons, the
// pop-in of buttons and titles, drifting clouds and the clearing burst in which a piece breaks
// into two halves that tumble away.
//
// Depends on: the engine's actions and audio; the framework's state sprite (KXSprite), particle
// cache, random numbers and button pulse; the player's record (sound setting).
#pragma once

#include "glint/geometry.h"

namespace glint {
class Node;
}
class KXSprite;

class JXaction_class {
  public:
    // A sparkle of "lizi/menu.plist" at point on layer (draw order z); it removes itself.
    static void lizi(glint::Node* layer, const glint::Point& point, int z);
    // Entrance pop: from nothing, after delay, to 1.1, 0.9 and 1 times the scale it had; with
    // withPulse the lasting button pulse follows.
    static void action1(glint::Node* node, float delay, bool withPulse);
    // Title pop: from nothing to 1.2, 0.92 and 1 times its scale, at once.
    static void title(glint::Node* node);
    // Cloud drift: back and forth by a distance and in a time drawn once.
    static void yun(glint::Node* node);
    // The lasting button pulse.
    static void call(glint::Node* node);
    // Removes object from layer (with clean-up).
    static void call2(glint::Node* layer, glint::Node* object);
    // The breaking sound, when sound is on.
    static void call3();
    // Runs the motion of one burst sprite by its role ("0" intact, "1" flash, "2" left half,
    // "3" right half); removals go through call2 on layer.
    static void call1(glint::Node* layer, KXSprite* sprite);
    // The title page's burst: a piece pops in, flashes and breaks in two.
    static void xiaochu(glint::Node* layer, int z, const glint::Point& point, int extra);
    // A board piece's burst: a flash, then the two halves of baseName (a picture name without
    // ".png") tumble away.
    static void xiaochuGame(glint::Node* layer, int z, const char* baseName,
                            const glint::Point& point);
};
