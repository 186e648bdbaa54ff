/*
 * Keeps a tree of reference-counted nodes and takes it through entering, leaving, transforming,
 * colouring and drawing. A parent holds one reference to each child, while parent_ is a plain back
 * pointer that addChild sets and detachChild or the destructor clears. Changes to order and
 * geometry mostly just set dirty flags; sorting and matrix building wait until a result is asked
 * for. Drawing hands a DrawState down from visit to visit, and displayedColor and displayedOpacity
 * reach the same products by climbing upwards. Actions and timers are held by the Director's
 * managers under the node's address; onEnter resumes them and onExit pauses them.
 */
#include "glint/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "glint/director.h"
#include "glint/log.h"
#include "glint/touch.h"

namespace glint {
namespace {

// Construction, addChild and reorderChild each take a fresh number, so no two nodes share one and
// drawsBefore never meets a tie.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

bool drawsBefore(const Node* a, const Node* b) {
    if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
    return a->orderOfArrival() < b->orderOfArrival();
}

// Multiplies two values on a 0 to 255 scale, with 127 added to round to the nearest step: 128 by
// 128 gives (16384 + 127) / 255 = 64. A factor of 255 leaves the other value exactly as it was,
// which the neutral tint and alpha in drawStateFrom rely on.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127u) / 255u); }

Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }

// Children are notified from a copy so callbacks may change the list while it is walked; a
// child that left meanwhile is skipped. Effects enter and leave the scene all through play, so
// the copy of a small family lives on the stack.
template <class Fn>
void forEachChild(const std::vector<Node*>& children, const Node* parent, Fn fn) {
    constexpr size_t kOnStack = 32;
    if (children.size() > kOnStack) {
        std::vector<RefPtr<Node>> copy(children.begin(), children.end());
        for (const RefPtr<Node>& child : copy) {
            if (child->parent() == parent) fn(child.get());
        }
        return;
    }
    // Releases in its destructor, so the references are dropped even if fn throws. n counts only
    // the slots already filled, and the rest of the array is never read.
    struct Held {
        Node* nodes[kOnStack];
        size_t n = 0;
        ~Held() {
            for (size_t i = 0; i < n; ++i) nodes[i]->release();
        }
    } held;
    for (Node* child : children) {
        child->retain();
        held.nodes[held.n++] = child;
    }
    for (size_t i = 0; i < held.n; ++i) {
        // A child that is still being detached passes this test, because detachChild clears
        // parent_ only after its callbacks have run.
        if (held.nodes[i]->parent() == parent) fn(held.nodes[i]);
    }
}

}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() : arrival_(nextArrival()) {}

// Children may outlive this node when others hold them, so each loses its back pointer before its
// reference is given up. No exit or cleanup notification is sent from here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// ---------------------------------------------------------------------------------------------
// tree

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logError("Node::addChild: null child (parent %p, tag %d)", static_cast<void*>(this), tag);
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: node %p (tag %d) already has a parent %p",
                 static_cast<void*>(child), child->tag_, static_cast<void*>(child->parent_));
        return;
    }
    if (child->isAncestorOf(this)) {
        logError("Node::addChild: adding node %p to %p would make a cycle",
                 static_cast<void*>(child), static_cast<void*>(this));
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    // kNoTag leaves the tag the child already has; z_ by contrast is always overwritten.
    if (tag != kNoTag) child->tag_ = tag;
    child->arrival_ = nextArrival();
    // The fresh arrival number puts the child after siblings of equal z, so the order breaks only
    // when its z is below that of the last child. With z values 0 and 5 present, adding 5 keeps
    // the list sorted and adding 3 marks it dirty. If the flag is already set, back() need not be
    // the topmost child and there is nothing to compare.
    if (!children_.empty() && !childrenDirty_ && drawsBefore(child, children_.back())) {
        childrenDirty_ = true;
    }
    children_.push_back(child);
    // The child is linked in before it is told, so its callbacks already see their parent. In a
    // parent that is not running, the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionFinished();
    }
}

// Runs the notifications while the child is still in the list with parent_ set, and only then
// unlinks it. The detaching_ flag covers that whole span, so a removal requested from inside a
// callback does not start a second detach. Without cleanup the child keeps its actions and timers,
// paused, and they go on when it enters again.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    RefPtr<Node> keep(child);  // callbacks below may drop other references
    child->detaching_ = true;
    if (child->running_) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The notifications may have reshuffled the children: look the child up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        // Gives back the reference taken in addChild; keep still holds the child, so the two
        // writes below touch a live object.
        child->release();
    }
    child->parent_ = nullptr;
    child->detaching_ = false;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        logError("Node::removeChild: null child (parent %p)", static_cast<void*>(this));
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || child->parent_ != this) {
        logError("Node::removeChild: node %p (tag %d) is not a child of %p (tag %d)",
                 static_cast<void*>(child), child->tag_, static_cast<void*>(this), tag_);
        return;
    }
    if (child->detaching_) return;  // already on its way out (removed again from its onExit)
    detachChild(size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    forEachChild(children_, this, [this, cleanup](Node* c) {
        if (c->detaching_) return;
        // Earlier detaches shift the positions, so each child is searched for again. Children
        // added by a callback during the walk are not in the copy and stay.
        auto it = std::find(children_.begin(), children_.end(), c);
        if (it != children_.end()) detachChild(size_t(it - children_.begin()), cleanup);
    });
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) {
        logError("Node::reorderChild: node %p is not a child of %p", static_cast<void*>(child),
                 static_cast<void*>(this));
        return;
    }
    child->z_ = z;
    // A new arrival number moves the child on top of siblings with the same z, even if z did not
    // change. If A and B both have z 0 and arrivals 1 and 2, reordering A to 0 gives it 3 and it
    // draws after B.
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is no list to sort, so the value is simply stored.
        z_ = z;
    }
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Keys are unique (z, arrival), so any sort gives the same order; std::sort needs no buffer.
    std::sort(children_.begin(), children_.end(), drawsBefore);
    childrenDirty_ = false;
}

// Hands out the live list, not a copy: adding or removing a child can invalidate iterators into
// it, and a later sort can rearrange it.
const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::childByTag(int tag) const {
    // Sorting first makes the answer definite when siblings share a tag: the one drawn first wins.
    sortChildren();
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// ---------------------------------------------------------------------------------------------
// geometry

void Node::setPosition(Point p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
    // anchorInPoints_ is the product of size and anchor, so this setter and setContentSize both
    // have to refresh it.
    anchorInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    transformDirty_ = true;
}

void Node::setPositionRelativeToAnchor(bool relative) {
    relativeToAnchor_ = relative;
    transformDirty_ = true;
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    anchorInPoints_ = Point(size.width * anchor_.x, size.height * anchor_.y);
    transformDirty_ = true;
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Rebuilds the matrix only after a setter has marked it dirty. The returned reference points at
// the cached member, so its contents change with the next rebuild.
const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        float c = 1.f, s = 0.f;
        if (rotation_ != 0.f) {
            double rad = double(rotation_) * std::numbers::pi / 180.0;
            c = float(std::cos(rad));
            s = float(std::sin(rad));
        }
        // translate(position) * rotate(clockwise) * scale * translate(-anchor)
        AffineTransform t;
        t.a = c * scaleX_;
        // The minus sign here makes positive degrees turn clockwise with y pointing up: at 90
        // degrees the point (1, 0) goes to (0, -1).
        t.b = -s * scaleX_;
        t.c = s * scaleY_;
        t.d = c * scaleY_;
        Point p = position_;
        // When position_ means the lower left corner instead of the anchor, the anchor offset is
        // added so that the subtraction below cancels it for an unscaled, unrotated node.
        if (!relativeToAnchor_) p += anchorInPoints_;
        // Chosen so that the anchor lands exactly on p. For a 100 by 50 node with anchor (0.5,
        // 0.5), scale 2, no rotation and position (200, 100), tx is 200 - 2 * 50 = 100 and ty is
        // 100 - 2 * 25 = 50.
        t.tx = p.x - (t.a * anchorInPoints_.x + t.c * anchorInPoints_.y);
        t.ty = p.y - (t.b * anchorInPoints_.x + t.d * anchorInPoints_.y);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(Point world) const { return worldToNodeTransform().apply(world); }

Point Node::convertToWorldSpace(Point local) const { return nodeToWorldTransform().apply(local); }

// The AR variants measure from the anchor instead of the node's origin: with anchorInPoints_ at
// (50, 25), node-space (50, 25) becomes (0, 0).
Point Node::convertToNodeSpaceAR(Point world) const {
    return convertToNodeSpace(world) - anchorInPoints_;
}

Point Node::convertToWorldSpaceAR(Point local) const {
    return convertToWorldSpace(local + anchorInPoints_);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return {};
    return convertToNodeSpace(touch->location());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    if (!touch) return {};
    return convertToNodeSpaceAR(touch->location());
}

// Covers only the node's own content size, in the parent's coordinates; children that stick out
// are not counted.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect(Rect(Point(), contentSize_));
}

// ---------------------------------------------------------------------------------------------
// colour

Color3B Node::displayedColor() const {
    Color3B c = color();
    // The parent's cascade flag decides, not this node's. The climb stops at the first ancestor
    // that does not cascade. displayedOpacity follows the same rule.
    if (parent_ && parent_->cascadeColor_) c = mulColor(c, parent_->displayedColor());
    return c;
}

uint8_t Node::displayedOpacity() const {
    uint8_t o = opacity();
    if (parent_ && parent_->cascadeOpacity_) o = mul8(o, parent_->displayedOpacity());
    return o;
}

// ---------------------------------------------------------------------------------------------
// lifecycle

void Node::onEnter() {
    // Set before the children are told, so a child added from one of their callbacks is entered by
    // addChild. The isRunning test below then keeps a child that is already running from entering
    // twice.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(children_, this, [](Node* c) {
        if (!c->isRunning()) c->onEnter();
    });
}

void Node::onEnterTransitionFinished() {
    forEachChild(children_, this, [](Node* c) { c->onEnterTransitionFinished(); });
}

void Node::onExitTransitionStarted() {
    forEachChild(children_, this, [](Node* c) { c->onExitTransitionStarted(); });
}

// Mirror image of onEnter: children leave first, and running_ stays true until the end, so they
// still see a running parent.
void Node::onExit() {
    forEachChild(children_, this, [](Node* c) {
        if (c->isRunning()) c->onExit();
    });
    pauseSchedulerAndActions();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(children_, this, [](Node* c) { c->cleanup(); });
}

// ---------------------------------------------------------------------------------------------
// drawing

DrawState Node::drawStateFrom(const DrawState& parent) const {
    DrawState s;
    s.world = parent.world.concat(nodeToParentTransform());
    s.color = mulColor(color(), parent.childTint);
    s.opacity = mul8(opacity(), parent.childAlpha);
    // Without cascading, children get white and 255, which mul8 leaves without effect. This node's
    // own colour still carries the tint from above.
    s.childTint = cascadeColor_ ? s.color : kWhite3B;
    s.childAlpha = cascadeOpacity_ ? s.opacity : 255;
    return s;
}

size_t Node::visitChildren(RenderContext& ctx, const DrawState& self, size_t begin,
                           int64_t zLimit) {
    sortChildren();
    size_t i = begin;
    // The comparison is made in 64 bits, so a limit above the largest int can let every z through.
    while (i < children_.size() && int64_t(children_[i]->z_) < zLimit) {
        children_[i]->visit(ctx, self);
        ++i;
    }
    return i;
}

void Node::visit(RenderContext& ctx, const DrawState& parent) {
    if (!visible_ || drawnElsewhere_) return;
    DrawState self = drawStateFrom(parent);
    // Shrunk to nothing (a scale of 0 here or above): nothing of the subtree can show.
    if (!self.world.isInvertible()) return;
    // An empty range means that no child is drawn by another node. Negative z goes behind this
    // node's own drawing, zero and above in front.
    if (childrenElsewhereFrom_ >= childrenElsewhereBelow_) {
        size_t next = visitChildren(ctx, self, 0, 0);
        draw(ctx, self);
        visitChildren(ctx, self, next);
        return;
    }
    // Some children are drawn by another node: the same order without them.
    sortChildren();
    auto here = [this](const Node* child) {
        // The range is half open: with From 2 and Below 5, children at z 2, 3 and 4 are skipped
        // here.
        return child->z_ < childrenElsewhereFrom_ || child->z_ >= childrenElsewhereBelow_;
    };
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i)
        if (here(children_[i])) children_[i]->visit(ctx, self);
    draw(ctx, self);
    for (; i < children_.size(); ++i)
        if (here(children_[i])) children_[i]->visit(ctx, self);
}

void Node::draw(RenderContext&, const DrawState&) {}

// ---------------------------------------------------------------------------------------------
// actions

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node::runAction: null action on node %p (tag %d)", static_cast<void*>(this),
                 tag_);
        return nullptr;
    }
    // On a node that is not running the action is added paused; onEnter resumes it.
    Director::instance().actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target check keeps one node from stopping an action that runs on another.
    if (action && action->target() == this)
        Director::instance().actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager()->removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager()->actionByTag(tag, this);
}

size_t Node::runningActionCount() const {
    return Director::instance().actionManager()->runningActionCount(this);
}

// ---------------------------------------------------------------------------------------------
// scheduling

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare this and no reference, so scheduling does not keep the node alive.
    // Scheduler::refDestroyed drops the entry when the node dies.
    Director::instance().scheduler()->scheduleUpdate(this, priority, !running_,
                                                     [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Director::instance().scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(ScheduleKey key, ScheduleCallback fn, float interval, unsigned times,
                    float delay) {
    Director::instance().scheduler()->schedule(this, key, std::move(fn), interval, times, delay,
                                               !running_);
}

void Node::scheduleOnce(ScheduleKey key, ScheduleCallback fn, float delay) {
    schedule(key, std::move(fn), 0.f, 1, delay);
}

void Node::unschedule(ScheduleKey key) { Director::instance().scheduler()->unschedule(this, key); }

bool Node::isScheduled(ScheduleKey key) const {
    return Director::instance().scheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    Director::instance().scheduler()->pauseTarget(this);
    Director::instance().actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::instance().scheduler()->resumeTarget(this);
    Director::instance().actionManager()->resumeTarget(this);
}

}  // namespace glint
