// Glint node: the element of the scene graph. Everything on screen is a node or derives from
// one (scenes, layers, sprites, labels...).
//
// Depends on: ref.h, geometry.h, render_context.h (drawing seam), action.h and scheduler.h
// (through the director's instances).
//
// Index: tree · geometry · colour · user data · lifecycle · coordinate conversion · drawing ·
// actions · scheduling.
//
// Design decisions:
// - Children are owned (retained) by their parent and kept in draw order: by z, then by the
//   order they were added or last reordered (stable, so equal z never flickers).
// - A node is "running" while it is part of the running scene. Its actions and timers only
//   advance while it runs; entering resumes them, exiting pauses them. cleanup() stops them for
//   good; removing a child with cleanup (the default) sends it.
// - onEnter marks the node running before its children enter; onExit lets the children exit
//   first. Overrides call the base first in onEnter and last in onExit.
// - Children are notified from a snapshot, so callbacks may add, remove or reorder nodes
//   (themselves included) while a notification walks the tree.
// - Misuse (removing a node that is not a child, adding a node that has a parent, a null
//   child, an action on nothing) is a logged diagnostic and a no-op, never a crash.
// - Position places the anchor point by default; with setPositionRelativeToAnchor(false)
//   (the default of layers and scenes) it places the bottom-left corner. Scale and rotation
//   always turn around the anchor. Rotation is in degrees, clockwise.
// - A node that a scale of 0 (its own or an ancestor's) shrinks to nothing is skipped when the
//   tree is drawn, children and all, and menu items in it are hit nowhere (menu.h).
// - Colour and opacity belong to every node; with cascading enabled on a parent, its children
//   are drawn with their colour multiplied by the parent's displayed colour (and likewise
//   opacity).
#pragma once

#include <climits>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "glint/action.h"
#include "glint/geometry.h"
#include "glint/ref.h"
#include "glint/render_context.h"
#include "glint/scheduler.h"

namespace glint {

class Touch;

// A scene-graph element with a transform, a colour and children.
class Node : public Ref {
  public:
    // Tag value of an untagged node.
    static constexpr int kNoTag = -1;

    // A new empty node (autoreleased).
    static Node* create();

    Node();
    ~Node() override;

    // Second construction step of `create` functions; false aborts the creation.
    virtual bool init() { return true; }

    // ------------------------------------------------------------------ tree

    // Adds a child at the draw order and with the tag it already has.
    void addChild(Node* child) { addChild(child, child ? child->zOrder() : 0, kNoTag); }
    // Adds a child at draw order `z`, keeping its tag.
    void addChild(Node* child, int z) { addChild(child, z, kNoTag); }
    // Adds a child (kNoTag keeps the child's tag); the one override point for subclasses that
    // redirect their children.
    virtual void addChild(Node* child, int z, int tag);
    // Removes `child`; with cleanup its actions and timers stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with `tag`; no-op when there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes every child.
    virtual void removeAllChildren(bool cleanup = true);
    // Detaches this node from its parent (no-op without one).
    void removeFromParent(bool cleanup = true);
    // Moves `child` to draw order `z` (and behind its new equals).
    virtual void reorderChild(Node* child, int z);
    // The first child in draw order with `tag`, or null.
    Node* childByTag(int tag) const;
    // Children in draw order.
    const std::vector<Node*>& children() const;
    size_t childCount() const { return children_.size(); }
    // The parent, or null.
    Node* parent() const { return parent_; }
    // Draw order among siblings.
    int zOrder() const { return z_; }
    // Changes the draw order (through the parent when there is one).
    void setZOrder(int z);
    // The tag, kNoTag when untagged.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The topmost ancestor (this node when it has no parent).
    Node* root();

    // ------------------------------------------------------------------ geometry

    // Position in the parent's coordinates.
    virtual void setPosition(Point p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    virtual Point position() const { return position_; }
    // Anchor as a fraction of the content size ((0.5, 0.5) is the middle).
    virtual void setAnchorPoint(Point anchor);
    virtual Point anchorPoint() const { return anchor_; }
    // The anchor in points: anchorPoint() times the content size.
    Point anchorPointInPoints() const { return anchorInPoints_; }
    // Whether position places the anchor (true) or the bottom-left corner (false).
    void setPositionRelativeToAnchor(bool relative);
    bool isPositionRelativeToAnchor() const { return relativeToAnchor_; }
    // Untransformed size of the node's content.
    virtual void setContentSize(Size size);
    virtual Size contentSize() const { return contentSize_; }
    // Uniform scale.
    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Horizontal scale (the uniform scale when both are equal).
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Rotation in degrees, clockwise.
    virtual void setRotation(float degrees);
    float rotation() const { return rotation_; }
    // Shows or hides the node and its children.
    virtual void setVisible(bool visible) { visible_ = visible; }
    // Whether the node is drawn.
    bool isVisible() const { return visible_; }
    // The node's rectangle in its parent's coordinates (content box through the transform).
    Rect boundingBox() const;

    // ------------------------------------------------------------------ colour

    // Own colour.
    virtual void setColor(Color3B color) { color_ = color; }
    virtual Color3B color() const { return color_; }
    // Own opacity, 0 (transparent) to 255.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    virtual uint8_t opacity() const { return opacity_; }
    // Whether children's colours are multiplied by this node's displayed colour.
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Whether children's opacity is multiplied by this node's displayed opacity.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Colour as drawn: own colour times the cascading ancestors' colours.
    Color3B displayedColor() const;
    // Opacity as drawn: own opacity times the cascading ancestors' opacities.
    uint8_t displayedOpacity() const;

    // ------------------------------------------------------------------ user data

    // A pointer the engine never touches.
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }
    // An object kept alive by the node (retained) until replaced or the node dies.
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* userObject() const { return userObject_.get(); }

    // ------------------------------------------------------------------ lifecycle

    // Whether the node is part of the running scene.
    bool isRunning() const { return running_; }
    // The node joins the running scene: resumes actions and timers, then the children enter.
    virtual void onEnter();
    // A transition that brought the node in has finished (also sent right after onEnter when
    // no transition is involved).
    virtual void onEnterTransitionFinished();
    // A transition that takes the node away starts.
    virtual void onExitTransitionStarted();
    // The node leaves the running scene: the children exit, then actions and timers pause.
    virtual void onExit();
    // Stops actions and timers of this node and all descendants for good.
    virtual void cleanup();

    // ------------------------------------------------------------------ coordinates

    // Transform from this node's coordinates to its parent's.
    const AffineTransform& nodeToParentTransform() const;
    // Transform from the parent's coordinates to this node's.
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    // Transform from this node's coordinates to the world (the root's parent space).
    AffineTransform nodeToWorldTransform() const;
    // Transform from the world to this node's coordinates.
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    // A world point in this node's coordinates (origin at the bottom-left of the content).
    Point convertToNodeSpace(Point world) const;
    // A point of this node in world coordinates.
    Point convertToWorldSpace(Point local) const;
    // A world point relative to this node's anchor.
    Point convertToNodeSpaceAR(Point world) const;
    // A point relative to this node's anchor, in world coordinates.
    Point convertToWorldSpaceAR(Point local) const;
    // A touch's location in this node's coordinates.
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // A touch's location relative to this node's anchor.
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ------------------------------------------------------------------ drawing

    // Draws this node and its children: children with negative z, then draw(), then the rest;
    // nothing when the node is hidden or shrunk to nothing. `parent` is the state of the parent
    // (identity and white for a root). Override to wrap the drawing (clipping) and call the
    // base.
    virtual void visit(RenderContext& ctx, const DrawState& parent);
    // Draws this node only; `self` carries its world transform and displayed colour. The base
    // draws nothing.
    virtual void draw(RenderContext& ctx, const DrawState& self);
    // Builds this node's draw state from its parent's.
    DrawState drawStateFrom(const DrawState& parent) const;
    // Visits the children in draw order from index `begin` while their z is below `zLimit`;
    // returns where it stopped. The building block of visit() overrides that draw in between.
    size_t visitChildren(RenderContext& ctx, const DrawState& self, size_t begin,
                         int64_t zLimit = INT64_MAX);
    // The node is drawn by another node (a BakedLayer) instead of by its parent's visit, which
    // then skips it and its subtree.
    void setDrawnElsewhere(bool elsewhere) { drawnElsewhere_ = elsewhere; }
    bool isDrawnElsewhere() const { return drawnElsewhere_; }
    // The children with draw order from `fromZ` up to below `belowZ` are drawn by another node
    // (a BakedLayer): visit() skips them. An empty range (the default) skips none.
    void setChildrenDrawnElsewhere(int fromZ, int belowZ) {
        childrenElsewhereFrom_ = fromZ;
        childrenElsewhereBelow_ = belowZ;
    }
    // Whether `child`, one of this node's children, is drawn by another node.
    bool isChildDrawnElsewhere(const Node* child) const {
        return child->drawnElsewhere_ ||
               (child->z_ >= childrenElsewhereFrom_ && child->z_ < childrenElsewhereBelow_);
    }

    // ------------------------------------------------------------------ actions

    // Runs `action` on this node (paused until the node runs); returns it. Virtual so a class
    // can count or wrap what runs on it.
    virtual Action* runAction(Action* action);
    // Stops every action of this node.
    void stopAllActions();
    void stopAction(Action* action);
    // Stops the first action with `tag`.
    void stopActionByTag(int tag);
    // The first running action with `tag`, or null.
    Action* actionByTag(int tag) const;
    // How many actions run on this node.
    size_t runningActionCount() const;

    // ------------------------------------------------------------------ scheduling

    // Calls update(dt) every frame at `priority` (lower first).
    void scheduleUpdate(int priority = 0);
    // Stops the per-frame update.
    void unscheduleUpdate();
    // Per-frame work of scheduleUpdate; the base does nothing.
    virtual void update(float dt);
    // Calls `fn` every `interval` seconds (0: every frame) `times` times, first after `delay`
    // (0: one interval). Rescheduling a key replaces it.
    void schedule(ScheduleKey key, ScheduleCallback fn, float interval = 0.f,
                  unsigned times = kRepeatForever, float delay = 0.f);
    // Schedules a member function of this node: `schedule(&Board::tick, 0.5f)`.
    template <class C>
    void schedule(void (C::*method)(float), float interval = 0.f, unsigned times = kRepeatForever,
                  float delay = 0.f) {
        static_assert(std::is_base_of_v<Node, C>, "schedule a method of a node class");
        C* self = static_cast<C*>(this);
        schedule(
            ScheduleKey(method), [self, method](float dt) { (self->*method)(dt); }, interval, times,
            delay);
    }
    // Calls `fn` once after `delay` seconds (0: next frame).
    void scheduleOnce(ScheduleKey key, ScheduleCallback fn, float delay);
    // Calls a member function of this node once after `delay` seconds.
    template <class C>
    void scheduleOnce(void (C::*method)(float), float delay) {
        schedule(method, 0.f, 1, delay);
    }
    // Removes one timer.
    void unschedule(ScheduleKey key);
    // Whether a timer with `key` is live.
    bool isScheduled(ScheduleKey key) const;
    // Removes the update and every timer of this node.
    void unscheduleAllCallbacks();
    // Pauses this node's timers, update and actions (not its children's).
    void pauseSchedulerAndActions();
    // Resumes them.
    void resumeSchedulerAndActions();

    // Order stamp used to keep equal-z siblings stable (engine-internal).
    uint64_t orderOfArrival() const { return arrival_; }

  protected:
    // Marks the cached transform stale (call after changing what it depends on).
    void invalidateTransform() { transformDirty_ = true; }

  private:
    void sortChildren() const;
    void detachChild(size_t index, bool cleanup);
    bool isAncestorOf(const Node* other) const;

    // tree
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // retained; kept sorted lazily
    mutable bool childrenDirty_ = false;
    int z_ = 0;
    int tag_ = kNoTag;
    uint64_t arrival_ = 0;

    // geometry
    Point position_;
    Point anchor_;
    Point anchorInPoints_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool relativeToAnchor_ = true;
    bool visible_ = true;
    bool drawnElsewhere_ = false;
    int childrenElsewhereFrom_ = 0, childrenElsewhereBelow_ = 0;
    mutable bool transformDirty_ = true;
    mutable AffineTransform toParent_;

    // colour
    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    // user data and state
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    bool running_ = false;
    bool detaching_ = false;
};

// Creates a T with `new`, runs init() and autoreleases it; null when init() fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return autoreleased(node);
}

}  // namespace glint
