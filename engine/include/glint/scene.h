// Glint scene: the root of what the director shows.
//
// Depends on: node.h.
//
// Design decisions:
// - A scene fills the design size: its content size is the director's winSize at creation,
//   its anchor is the middle and its position places the bottom-left corner, so a scene at
//   (0, 0) covers the design canvas.
// - Scenes are plain nodes otherwise; transitions (transition.h) are scenes that draw two.
#pragma once

#include "glint/node.h"

namespace glint {

// The root node of a screen.
class Scene : public Node {
  public:
    // A new empty scene the size of the design canvas (autoreleased).
    static Scene* create();

    Scene();
    bool init() override;

    // Whether this scene is a transition between two others.
    virtual bool isTransition() const { return false; }
};

}  // namespace glint
