/*
 * Keeps one shared stack of clip rectangles in world coordinates and mirrors it onto the
 * renderer's scissor. A push converts the rectangle, cuts it to the current top and stores the
 * result with the renderer that is drawing; a pop takes both back. The two free functions at the
 * end do this for a whole scene on the same stack, so they must pair up like push and pop.
 */
#include "KXScissorStack.h"

#include <algorithm>

#include "glint/director.h"
#include "glint/node.h"
#include "glint/renderer.h"
#include "kx_geometry.h"
#include "kx_log.h"
#include "kx_runtime.h"

namespace {

KXScissorStack* g_stack = nullptr;

// The renderer drawing right now, or null (a push outside drawing only records the rectangle).
glint::Renderer* drawingRenderer() {
    glint::Renderer* renderer = glint::Renderer::current();
    return renderer && renderer->passDepth() > 0 ? renderer : nullptr;
}

// Clearing the pointer lets a later shareKXScissorStack call build a new stack instead of
// returning the deleted one.
void deleteScissorStack(void*) {
    delete g_stack;
    g_stack = nullptr;
}

}  // namespace

KXScissorStack* KXScissorStack::shareKXScissorStack() {
    if (!g_stack) {
        g_stack = new KXScissorStack();
        kx_atexit(deleteScissorStack, nullptr);
    }
    return g_stack;
}

glint::Rect KXScissorStack::clipOf(const glint::Node* node, float x, float y, float w, float h,
                                   const glint::Rect* below) {
    glint::Point p1(x, y), p2(x + w, y + h);
    if (node) {
        p1 = node->convertToWorldSpace(p1);
        p2 = node->convertToWorldSpace(p2);
    }
    // Widening comes before the intersection: a width of 0.5 at x 10 becomes 10..11, but over a
    // clip that starts at 50 it ends as max(11 - 50, 0) = 0.
    glint::Rect r(p1.x, p1.y, std::max(p2.x - p1.x, 1.f), std::max(p2.y - p1.y, 1.f));
    if (below) {
        float minX = std::max(r.minX(), below->minX()), minY = std::max(r.minY(), below->minY());
        float maxX = std::min(r.maxX(), below->maxX()), maxY = std::min(r.maxY(), below->maxY());
        r = glint::Rect(minX, minY, std::max(maxX - minX, 0.f), std::max(maxY - minY, 0.f));
    }
    return r;
}

void KXScissorStack::push(glint::Node* node, float x, float y, float w, float h) {
    const glint::Rect r = clipOf(node, x, y, w, h, rects_.empty() ? nullptr : &rects_.back().rect);
    // The renderer intersects with its own clip below, which holds r already: it clips to r.
    glint::Renderer* renderer = drawingRenderer();
    if (renderer) renderer->pushScissor(r);
    rects_.push_back({r, renderer});
}

void KXScissorStack::pop() {
    if (rects_.empty()) {
        kx_msg_utf8("GL_SCISSOR_TEST pop twice.");
        return;
    }
    // Popped from the renderer it was pushed to, and only while that one still draws.
    glint::Renderer* renderer = rects_.back().renderer;
    rects_.pop_back();
    if (renderer && renderer == drawingRenderer()) renderer->popScissor();
}

void KXScissorStack::AssertIsNull() {
    if (!rects_.empty()) kx_msg_utf8("GL_SCISSOR_TEST AssertIsNull.");
}

void s_set_clip_rect_full(glint::Node* scene, bool horizontal, float left, float right,
                          float bottom, float top) {
    glint::Point origin = kx_view_origin();
    glint::Size visible = kx_view_size();
    glint::Size window = glint::Director::instance().winSize();
    glint::Rect r(origin, visible);
    // With a window 960 wide and 800 of it visible, extra is 80: x moves 80 to the left and the
    // width grows to 960.
    if (horizontal) {
        float extra = (window.width - visible.width) * 0.5f;
        r.origin.x -= extra;
        r.size.width += extra * 2.f;
    } else {
        float extra = (window.height - visible.height) * 0.5f;
        r.origin.y -= extra;
        r.size.height += extra * 2.f;
    }
    // The sizes shrink independently of the origin: left 100 with right 100 keeps the right edge
    // in place, while left 100 with right 0 shifts the whole rectangle.
    r.origin.x += left;
    r.size.width -= right;
    r.origin.y += bottom;
    r.size.height -= top;
    KXScissorStack::shareKXScissorStack()->push(scene, r.origin.x, r.origin.y, r.size.width,
                                                r.size.height);
}

void s_close_clip_rect() { KXScissorStack::shareKXScissorStack()->pop(); }
