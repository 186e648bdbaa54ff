/*
 * Drags, throws and zooms a container node beneath a clipped window. touchMoved shifts the
 * container by the finger's step and stores that step as momentum, and touchEnded schedules
 * deaccelerateScrolling, which hands over to relocateContainer once the motion fades or meets a
 * bound. With two tracked fingers touchMoved goes to setZoomScale instead. The overscroll bounds
 * are cached and depend on window size, container size and scale, so updateInset has to run again
 * after those change and before the bounds are read.
 */
#include "KXScrollView.h"

#include <algorithm>
#include <cmath>

#include "KXScissorStack.h"
#include "glint/actions.h"
#include "glint/director.h"

namespace {

constexpr float kDecay = 0.95f;       // momentum kept per frame
constexpr float kStopDistance = 1.f;  // points per frame below which a flick ends
constexpr float kRelocateSeconds = 0.15f;
constexpr float kSoftZoomFactor = 1.4f;  // how far a pinch may go past the zoom range
constexpr float kMinInsetRatio = 0.0001f;

// The lower limit is applied last, so lo wins when the range is inverted. A container 100 points
// wide in a 200-point window has lo.x 100 and hi.x 0, and x ends at 100 wherever it started.
glint::Point clampPoint(glint::Point p, glint::Point lo, glint::Point hi) {
    return glint::Point(std::max(std::min(p.x, hi.x), lo.x), std::max(std::min(p.y, hi.y), lo.y));
}

glint::TouchDispatcher& touches() { return glint::Director::instance().touchDispatcher(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

KXScrollView* KXScrollView::create() { return create(glint::Size(200.f, 200.f), nullptr); }

KXScrollView* KXScrollView::create(glint::Size viewSize, glint::Node* container) {
    auto* view = new KXScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    return glint::autoreleased(view);
}

KXScrollView* KXScrollView::viewWithViewSize(glint::Size viewSize, glint::Node* container) {
    return create(viewSize, container);
}

KXScrollView* KXScrollView::node() { return create(); }

KXScrollView::KXScrollView() = default;

KXScrollView::~KXScrollView() = default;

bool KXScrollView::initWithViewSize(glint::Size viewSize, glint::Node* container) {
    if (!glint::Layer::init()) return false;
    if (!container) container = glint::Layer::create();
    container->setPositionRelativeToAnchor(true);
    container->setAnchorPoint(glint::Point());
    container->setPosition(glint::Point());
    container_ = container;
    glint::Layer::addChild(container, 0, container->tag());
    setViewSize(viewSize);
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    touches_.reserve(2);
    delegate_ = nullptr;
    bounceable_ = true;
    clipsToBounds_ = true;
    direction_ = kKXScrollViewDirectionBoth;
    updateInset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Window and container

void KXScrollView::setViewSize(glint::Size size) {
    viewSize_ = size;
    glint::Layer::setContentSize(size);
}

void KXScrollView::setContainer(glint::Node* node) {
    if (!node) return;
    // Holds node through removeAllChildren; without it, passing the current container could free
    // it before it is added again.
    glint::RefPtr<glint::Node> keep(node);
    removeAllChildren(true);
    container_ = node;
    node->setPositionRelativeToAnchor(true);
    node->setAnchorPoint(glint::Point());
    glint::Layer::addChild(node, 0, node->tag());
}

glint::Size KXScrollView::contentSize() const {
    return container_ ? container_->contentSize() : glint::Layer::contentSize();
}

void KXScrollView::setContentSize(glint::Size size) {
    // Until the container exists (the layer's own start-up) the size is the view's.
    if (!container_) {
        glint::Layer::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
    updateInset();
}

void KXScrollView::addChild(glint::Node* child, int z, int tag) {
    if (!child) return;
    // The container must go to the layer, or it would be added to itself. The null case covers
    // children that arrive before a container is set.
    if (child == container_ || !container_) {
        glint::Layer::addChild(child, z, tag);
    } else {
        container_->addChild(child, z, tag);
    }
}

// ---------------------------------------------------------------------------------------------
// Offset

void KXScrollView::setContentOffset(glint::Point offset, bool animated) {
    if (animated) return;
    if (!bounceable_) offset = clampPoint(offset, minContainerOffset(), maxContainerOffset());
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

glint::Point KXScrollView::getContentOffset() const { return container_->position(); }

// Scales and moves side by side. The actions bypass setContentOffset, so performedAnimatedScroll
// is scheduled to tell the delegate each frame, until the sequence's last step unschedules it or a
// drag begins.
void KXScrollView::setContentOffsetInDuration(glint::Point offset, float duration, float scale) {
    container_->runAction(glint::ScaleTo::create(duration, scale));
    container_->runAction(
        glint::Sequence::create({glint::MoveTo::create(duration, offset),
                                 glint::Call::create(this, &KXScrollView::stoppedAnimatedScroll)}));
    schedule(&KXScrollView::performedAnimatedScroll);
}

glint::Point KXScrollView::maxContainerOffset() const { return glint::Point(0.f, 0.f); }

// Here the container's far edge meets the window's far edge. A 500-point container in a 200-point
// window gives -300 at scale 1 and -800 at scale 2.
glint::Point KXScrollView::minContainerOffset() const {
    const glint::Size c = container_->contentSize();
    return glint::Point(viewSize_.width - c.width * container_->scaleX(),
                        viewSize_.height - c.height * container_->scaleY());
}

// With a range of -300 to 0, a 200-point window and a ratio of 0.5, the allowance is 100 and the
// bounds become -400 and 100.
void KXScrollView::updateInset() {
    const glint::Point allowance(viewSize_.width * insetRatio_, viewSize_.height * insetRatio_);
    maxInset_ = maxContainerOffset() + allowance;
    minInset_ = minContainerOffset() - allowance;
}

void KXScrollView::setInsetRadio(float ratio) {
    insetRatio_ = ratio <= 0.f ? kMinInsetRatio : ratio;
    updateInset();
}

glint::Point KXScrollView::offsetKeepingCentreAt(float scale) {
    // Where the view's centre lies in the container now and at the new scale; the container
    // moves by the difference so that point stays under the centre.
    const glint::Rect box = boundingBox();
    const glint::Point centreInParent(box.midX(), box.midY());
    const glint::Point worldCentre =
        parent() ? parent()->convertToWorldSpace(centreInParent) : centreInParent;
    const float oldScaleX = container_->scaleX(), oldScaleY = container_->scaleY();
    const glint::Point oldPosition = container_->position();
    const glint::Point before = container_->convertToNodeSpace(worldCentre);
    // The new scale is set only long enough to convert the centre a second time. Scale and
    // position are then put back, since the caller's animation starts from them; setScale writes
    // both axes, hence two restores.
    container_->setScale(scale);
    const glint::Point after = container_->convertToNodeSpace(worldCentre);
    container_->setScaleX(oldScaleX);
    container_->setScaleY(oldScaleY);
    container_->setPosition(oldPosition);
    return oldPosition + (before - after) * scale;
}

// Ignores its flag and animates in both cases. The scale is brought into the zoom range as well,
// so a pinch left at 2.8 with a maximum of 2 shrinks back to 2.
void KXScrollView::relocateContainer(bool) {
    const float scale = std::clamp(container_->scaleX(), minZoom_, maxZoom_);
    glint::Point target = offsetKeepingCentreAt(scale);
    const glint::Point lo = minContainerOffset(), hi = maxContainerOffset();
    if (direction_ != kKXScrollViewDirectionVertical)
        target.x = std::max(std::min(target.x, hi.x), lo.x);
    if (direction_ != kKXScrollViewDirectionHorizontal)
        target.y = std::max(std::min(target.y, hi.y), lo.y);
    setContentOffsetInDuration(target, kRelocateSeconds, scale);
}

// Runs once per frame after the last finger lifts. Momentum of 40 points moves the container by
// 40, then 38, then 36.1, and falls below the 1-point limit after 72 frames if no bound is met
// first.
void KXScrollView::deaccelerateScrolling(float) {
    // A new touch takes the container over, so the flick stops without springing back; the end of
    // that touch schedules this step again.
    if (dragging_) {
        unschedule(&KXScrollView::deaccelerateScrolling);
        return;
    }
    container_->setPosition(container_->position() + scrollDistance_);
    updateInset();
    const glint::Point lo = bounceable_ ? minInset_ : minContainerOffset();
    const glint::Point hi = bounceable_ ? maxInset_ : maxContainerOffset();
    const glint::Point unclamped = container_->position();
    const glint::Point clamped = clampPoint(unclamped, lo, hi);
    scrollDistance_ = (scrollDistance_ - (clamped - unclamped)) * kDecay;
    setContentOffset(clamped, false);
    const bool slow = std::fabs(scrollDistance_.x) <= kStopDistance &&
                      std::fabs(scrollDistance_.y) <= kStopDistance;
    const bool atBound =
        clamped.x == hi.x || clamped.x == lo.x || clamped.y == hi.y || clamped.y == lo.y;
    if (slow || atBound) {
        unschedule(&KXScrollView::deaccelerateScrolling);
        // A slow release gets here on the first frame, so a container pulled past its end springs
        // back even without a flick.
        relocateContainer(true);
    }
}

void KXScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        unschedule(&KXScrollView::performedAnimatedScroll);
        return;
    }
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void KXScrollView::stoppedAnimatedScroll() { unschedule(&KXScrollView::performedAnimatedScroll); }

// ---------------------------------------------------------------------------------------------
// Zoom

void KXScrollView::setZoomRange(float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (lo == 1.f && hi == 1.f) {
        softMinZoom_ = softMaxZoom_ = minZoom_ = maxZoom_ = 1.f;
        return;
    }
    // Limits 0.5 and 2 give a soft range of about 0.357 to 2.8. The current scale is left alone
    // until the next zoom or relocateContainer call.
    softMinZoom_ = lo / kSoftZoomFactor;
    softMaxZoom_ = hi * kSoftZoomFactor;
    minZoom_ = lo;
    maxZoom_ = hi;
}

float KXScrollView::getZoomScale() const { return container_->scaleX(); }

// Scales the container, measures how far the anchor point slid and moves the container back by
// that much. With the container at 0, a scale going from 1 to 2 and the anchor at 100, the anchor
// lands on 200, so the offset is -100.
void KXScrollView::setZoomScale(float s) {
    updateInset();
    // touchBegan leaves touchLength_ at 0 for a single finger, and then the window's centre is the
    // anchor.
    const glint::Point centre = convertToWorldSpace(
        touchLength_ != 0.f ? touchPoint_
                            : glint::Point(viewSize_.width * 0.5f, viewSize_.height * 0.5f));
    const glint::Point inContainer = container_->convertToNodeSpace(centre);
    container_->setScale(std::clamp(s, softMinZoom_, softMaxZoom_));
    glint::Point offset = centre - container_->convertToWorldSpace(inContainer);
    // The pinch's midpoint drags the container along while it zooms.
    if (touches_.size() == 2) {
        const glint::Point mid = touchMidpoint();
        offset += mid - touchPoint_;
        touchPoint_ = mid;
    }
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->position() + offset, false);
}

void KXScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kRelocateSeconds);
    } else {
        setZoomScale(s);
    }
}

void KXScrollView::setZoomScaleInDuration(float scale, float duration) {
    setContentOffsetInDuration(offsetKeepingCentreAt(scale), duration, scale);
}

bool KXScrollView::isNodeVisible(glint::Node* node) const {
    if (!node) return false;
    const glint::Point offset = getContentOffset();
    const float zoom = getZoomScale();
    // Turns the window into container coordinates. An offset of -300 at zoom 2 makes a 200-point
    // window cover 150 to 250.
    const glint::Rect visible(-offset.x / zoom, -offset.y / zoom, viewSize_.width / zoom,
                              viewSize_.height / zoom);
    return visible.intersects(node->boundingBox());
}

void KXScrollView::pause(glint::Ref*) {
    container_->pauseSchedulerAndActions();
    for (glint::Node* child : container_->children()) child->pauseSchedulerAndActions();
}

void KXScrollView::resume(glint::Ref*) {
    for (glint::Node* child : container_->children()) child->resumeSchedulerAndActions();
    container_->resumeSchedulerAndActions();
}

// ---------------------------------------------------------------------------------------------
// Touches

glint::Rect KXScrollView::windowRect() const {
    glint::Point origin = parent() ? parent()->convertToWorldSpace(position()) : position();
    if (isPositionRelativeToAnchor()) {
        const glint::Point a = anchorPoint();
        origin -= glint::Point(viewSize_.width * a.x, viewSize_.height * a.y);
    }
    return glint::Rect(origin, viewSize_);
}

void __kx_steal_touch(glint::TargetedTouchDelegate* thief, bool& stealing, glint::Touch* touch,
                      glint::Event* event) {
    if (!touch) return;
    // The flag must cover the whole cancel call: touchCancelled checks it, and without it the view
    // would drop the very touch it is taking.
    stealing = true;
    touches().cancelTouchForAll(touch, event);
    stealing = false;
    touches().claimTouch(thief, touch);
}

void KXScrollView::claimTouch(glint::Touch* touch) { touches().claimTouch(this, touch); }

void KXScrollView::cancelAndStoleTouch(glint::Touch* touch, glint::Event* event) {
    __kx_steal_touch(this, stealing_, touch, event);
}

void KXScrollView::registerWithTouchDispatcher() {
    touches().addTargetedDelegate(this, kTouchPriority, false);
}

void KXScrollView::forgetTouches() {
    dragging_ = false;
    zooming_ = false;
    touches_.clear();
}

void KXScrollView::onExit() {
    // The dispatcher forgets this view's touches when it leaves the stage; so does the view, or
    // fingers that never lift would block it when it comes back.
    forgetTouches();
    glint::Layer::onExit();
}

void KXScrollView::setTouchEnabled(bool enabled) {
    glint::Layer::setTouchEnabled(enabled);
    if (!enabled) forgetTouches();
}

bool KXScrollView::isTracked(const glint::Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [touch](const auto& t) { return t.get() == touch; });
}

glint::Point KXScrollView::touchMidpoint() const {
    const glint::Point a = convertTouchToNodeSpace(touches_[0]),
                       b = convertTouchToNodeSpace(touches_[1]);
    return (a + b) * 0.5f;
}

float KXScrollView::touchDistanceInContainer() const {
    return container_->convertTouchToNodeSpace(touches_[0])
        .distance(container_->convertTouchToNodeSpace(touches_[1]));
}

bool KXScrollView::touchBegan(glint::Touch* touch, glint::Event* event) {
    // A third finger is refused, so touches_ never holds more than two entries, which the pinch
    // code relies on.
    if (!isVisible() || touches_.size() >= 2) return false;
    if (!windowRect().contains(touch->location())) return false;
    if (!isTracked(touch)) touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        // Kept in view coordinates, which do not move with the container, so a scroll does not
        // feed back into the next step.
        touchPoint_ = convertTouchToNodeSpace(touch);
        dragging_ = true;
        scrollDistance_ = glint::Point();
        touchLength_ = 0.f;
        zooming_ = false;
    } else if (touches_.size() == 2) {
        cancelAndStoleTouch(touches_[0], event);
        touchPoint_ = touchMidpoint();
        touchLength_ = touchDistanceInContainer();
        dragging_ = true;
        zooming_ = true;
    }
    return true;
}

void KXScrollView::touchMoved(glint::Touch* touch, glint::Event*) {
    if (!isVisible() || !isTracked(touch)) return;
    if (touches_.size() == 1 && dragging_) {
        const glint::Point newPoint = convertTouchToNodeSpace(touch);
        glint::Point move = newPoint - touchPoint_;
        // Updated before the window test, so a finger that leaves the window and returns moves the
        // container by its last step, not by the whole way travelled outside.
        touchPoint_ = newPoint;
        if (!windowRect().contains(touch->location())) return;
        if (direction_ == kKXScrollViewDirectionHorizontal) move = glint::Point(move.x, 0.f);
        if (direction_ == kKXScrollViewDirectionVertical) move = glint::Point(0.f, move.y);
        const glint::Point unclamped = container_->position() + move;
        updateInset();
        // The overscroll bounds apply in either mode; setContentOffset narrows them to the plain
        // offset range when the view is not bounceable.
        const glint::Point clamped = clampPoint(unclamped, minInset_, maxInset_);
        scrollDistance_ = move - (clamped - unclamped);
        setContentOffset(clamped, false);
    } else if (touches_.size() == 2 && zooming_) {
        const float length = touchDistanceInContainer();
        // Both lengths are in container units, so touchLength_ needs no update during a pinch.
        // Fingers spreading from 100 to 200 points at scale 1 give a ratio of 2; at scale 2 the
        // same fingers measure 100 again and the ratio is 1. The test keeps two fingers on one
        // spot from dividing by zero.
        if (touchLength_ > 0.f) setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void KXScrollView::touchEnded(glint::Touch* touch, glint::Event*) {
    if (!isVisible() || !isTracked(touch)) return;
    // Tested while the lifted finger is still listed, so a size of 1 means it is the last one.
    // dragging_ is cleared below, otherwise the scheduled step would stop at once.
    if (touches_.size() == 1) schedule(&KXScrollView::deaccelerateScrolling);
    glint::RefPtr<glint::Touch> keep(touch);
    std::erase_if(touches_, [touch](const auto& t) { return t.get() == touch; });
    if (touches_.empty()) {
        dragging_ = false;
        zooming_ = false;
    } else if (zooming_) {
        // The remaining finger becomes the new reference; with the old midpoint kept, its next
        // move would make the container jump. dragging_ stays true, so that finger goes on
        // scrolling.
        touchPoint_ = convertTouchToNodeSpace(touches_[0]);
        zooming_ = false;
    }
}

void KXScrollView::touchCancelled(glint::Touch* touch, glint::Event* event) {
    // During a steal the cancel is the view's own doing and must not drop the touch. A cancel from
    // elsewhere counts as a lift, so the container still springs back.
    if (!stealing_) touchEnded(touch, event);
}

void KXScrollView::visit(glint::RenderContext& ctx, const glint::DrawState& parent) {
    if (!isVisible()) return;
    if (!clipsToBounds_) {
        glint::Layer::visit(ctx, parent);
        return;
    }
    KXScissorStack* clips = KXScissorStack::shareKXScissorStack();
    // This clip has to be popped after the children are drawn, or it would go on cutting what is
    // drawn next.
    clips->push(this, 0.f, 0.f, viewSize_.width, viewSize_.height);
    glint::Layer::visit(ctx, parent);
    clips->pop();
}
