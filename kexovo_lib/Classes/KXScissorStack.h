// kexovo clipping: one process-wide stack of scissor rectangles shared by everything that draws
// only inside a rectangle (the board, the scroll view, both scenes of a slide transition), so
// nested clips intersect and every pop restores the clip of the level above.
//
// Depends on: the engine's node transforms and the renderer's scissor; kx_log.h for the
// message boxes of unbalanced use.
//
// Rectangles are kept in window points (world coordinates of the design canvas). A rectangle
// narrower or lower than one point is widened to one point before it meets the clip below; a
// rectangle that misses the clip below becomes an empty (0 x 0) clip, which draws nothing.
// Every push must be matched by a pop within the same drawing pass: an extra pop and a stack that
// is not empty where it must be are reported with a message box and otherwise tolerated.
//
// Main (rendering) thread only.
#pragma once

#include <vector>

#include "glint/geometry.h"

namespace glint {
class Node;
class Renderer;
}  // namespace glint

class KXScissorStack {
  public:
    // The stack, created on first use; an exit hook deletes it.
    static KXScissorStack* shareKXScissorStack();

    // Pushes the rectangle (x, y, w, h) given in node's coordinates (world coordinates when
    // node is null), intersected with the clip below, and clips drawing to it.
    void push(glint::Node* node, float x, float y, float w, float h);
    // The clip such a push makes over `below` (none: the stack's bottom), without pushing it:
    // for what draws a clipped node's children elsewhere (a baked layer).
    static glint::Rect clipOf(const glint::Node* node, float x, float y, float w, float h,
                              const glint::Rect* below);
    // Removes the top rectangle and restores the clip below (no clip when the stack empties).
    void pop();
    // Reports a stack that is not empty where it must be.
    void AssertIsNull();

    // Number of rectangles pushed.
    size_t count() const { return rects_.size(); }
    // The clip in force, in window points; an empty rectangle when nothing is pushed.
    glint::Rect top() const { return rects_.empty() ? glint::Rect() : rects_.back().rect; }

  private:
    struct Clip {
        glint::Rect rect;
        glint::Renderer* renderer;  // the renderer that was drawing at the push, or null
    };
    KXScissorStack() = default;
    std::vector<Clip> rects_;
};

// Pushes the visible rectangle for scene, stretched to the window along one axis (horizontal
// true: the x axis, else the y axis) and moved inwards: x += left, width -= right, y += bottom,
// height -= top. The slide transitions clip each scene with it.
void s_set_clip_rect_full(glint::Node* scene, bool horizontal, float left, float right,
                          float bottom, float top);
// Pops the rectangle s_set_clip_rect_full pushed.
void s_close_clip_rect();
