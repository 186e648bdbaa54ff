// KXScrollView: a clipped window onto a larger container that the player drags with one finger
// (with momentum and a springy overscroll) and zooms with two.
//
// Depends on: the engine's layer, touch dispatcher and actions; KXScissorStack for the clip.
//
// Design decisions:
// - The view hears touches ahead of buttons (priority -130) and does not swallow them, so the
//   buttons inside still get theirs. A second finger cancels the first one for everybody else
//   and the view keeps it (the press of a button under it ends without a click); buttons also
//   give up a press that drags more than 30 points (KXMenu).
// - Children added to the view go into the container; the view's content size is the
//   container's. The view's own size is its window (setViewSize).
// - The container may be pulled past its ends by a fraction of the view size (the inset ratio),
//   is held there, and springs back over 0.15 s when released; a flick keeps moving, slowing by
//   5 % per frame.
// - Main thread only.
#pragma once

#include <vector>

#include "glint/layer.h"
#include "glint/touch.h"

class KXScrollView;

// Which way the container moves.
enum KXScrollViewDirection {
    kKXScrollViewDirectionHorizontal = 0,
    kKXScrollViewDirectionVertical = 1,
    kKXScrollViewDirectionBoth = 2,
};

// Hears what the view does.
class KXScrollViewDelegate {
  public:
    virtual ~KXScrollViewDelegate() = default;
    // The container moved.
    virtual void scrollViewDidScroll(KXScrollView* view) = 0;
    // The container was zoomed.
    virtual void scrollViewDidZoom(KXScrollView* view) = 0;
};

// Takes touch over for thief: every handler (thief too) hears a cancel, then the dispatcher
// gives the touch to thief alone. stealing is true meanwhile, so thief can tell the cancel it
// caused from a real one.
void __kx_steal_touch(glint::TargetedTouchDelegate* thief, bool& stealing, glint::Touch* touch,
                      glint::Event* event);

class KXScrollView : public glint::Layer {
  public:
    // Touch priority: ahead of buttons (-128).
    static constexpr int kTouchPriority = -130;

    // A 200 x 200 view over a new container (autoreleased).
    static KXScrollView* create();
    // A view of viewSize over container (a new one when null) (autoreleased).
    static KXScrollView* create(glint::Size viewSize, glint::Node* container = nullptr);
    static KXScrollView* viewWithViewSize(glint::Size viewSize, glint::Node* container = nullptr);
    static KXScrollView* node();

    KXScrollView();
    ~KXScrollView() override;
    // Sets the view up over container (a new one when null); false when the layer cannot start.
    bool initWithViewSize(glint::Size viewSize, glint::Node* container = nullptr);

    // ------------------------------------------------------------------ window and container

    // The visible window (also the view's own content size).
    void setViewSize(glint::Size size);
    glint::Size getViewSize() const { return viewSize_; }
    // Adopts node as the container, dropping every other child; null changes nothing.
    void setContainer(glint::Node* node);
    glint::Node* getContainer() const { return container_; }
    // The container's size; setting it updates the overscroll bounds.
    glint::Size contentSize() const override;
    void setContentSize(glint::Size size) override;
    // Children go into the container (the container itself into the view).
    void addChild(glint::Node* child, int z, int tag) override;
    using glint::Node::addChild;

    void setDirection(KXScrollViewDirection direction) { direction_ = direction; }
    KXScrollViewDirection getDirection() const { return direction_; }
    void setDelegate(KXScrollViewDelegate* delegate) { delegate_ = delegate; }
    KXScrollViewDelegate* getDelegate() const { return delegate_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clips) { clipsToBounds_ = clips; }
    bool isClippingToBounds() const { return clipsToBounds_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return dragging_; }
    bool isZooming() const { return zooming_; }

    // ------------------------------------------------------------------ offset

    // Moves the container (clamped into range unless bounceable) and tells the delegate; the
    // animated form does nothing.
    void setContentOffset(glint::Point offset, bool animated = false);
    // The container's position.
    glint::Point getContentOffset() const;
    // Animates the container to offset and scale over duration.
    void setContentOffsetInDuration(glint::Point offset, float duration, float scale);
    // The container's offset range at its current scale.
    glint::Point maxContainerOffset() const;
    glint::Point minContainerOffset() const;
    // The overscroll bounds: the offset range widened by the inset ratio of the view size.
    void updateInset();
    glint::Point getMaxInset() const { return maxInset_; }
    glint::Point getMinInset() const { return minInset_; }
    // The overscroll allowance as a fraction of the view size (at least 0.0001).
    void setInsetRadio(float ratio);
    float getInsetRadio() const { return insetRatio_; }
    // Springs the container back into range (and its scale into the zoom range) over 0.15 s.
    void relocateContainer(bool animated);
    // The momentum left, points per frame.
    glint::Point getScrollDistance() const { return scrollDistance_; }

    // ------------------------------------------------------------------ zoom

    // Zoom limits a and b in any order (1, 1: no zoom); pinches may go 1.4 times beyond them.
    void setZoomRange(float a, float b);
    float getZoomRangeMin() const { return minZoom_; }
    float getZoomRangeMax() const { return maxZoom_; }
    float getSoftZoomRangeMin() const { return softMinZoom_; }
    float getSoftZoomRangeMax() const { return softMaxZoom_; }
    float getZoomScale() const;
    // One pinch step to scale s (kept at the pinch centre, following the pinch's midpoint).
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    // Zooms to scale about the view's centre over duration.
    void setZoomScaleInDuration(float scale, float duration);

    // Whether node's box (in container coordinates) overlaps the visible part of the container.
    bool isNodeVisible(glint::Node* node) const;
    // Pauses or resumes the actions and timers of the container and its children.
    void pause(glint::Ref* sender);
    void resume(glint::Ref* sender);

    // ------------------------------------------------------------------ touches

    // The view's window in world coordinates.
    glint::Rect windowRect() const;
    // Adds the touch to those the dispatcher records as this view's.
    void claimTouch(glint::Touch* touch);
    // Cancels the touch for every other handler and keeps it for this view.
    void cancelAndStoleTouch(glint::Touch* touch, glint::Event* event);

    void registerWithTouchDispatcher() override;
    void onExit() override;
    void setTouchEnabled(bool enabled) override;
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void touchMoved(glint::Touch* touch, glint::Event* event) override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void touchCancelled(glint::Touch* touch, glint::Event* event) override;
    void visit(glint::RenderContext& ctx, const glint::DrawState& parent) override;

  private:
    void forgetTouches();
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    bool isTracked(const glint::Touch* touch) const;
    // The midpoint of the two tracked touches in view coordinates.
    glint::Point touchMidpoint() const;
    // The distance of the two tracked touches in container coordinates.
    float touchDistanceInContainer() const;
    // Where the container goes at scale to keep the view's centre fixed.
    glint::Point offsetKeepingCentreAt(float scale);

    bool stealing_ = false;
    float insetRatio_ = 0.5f;
    KXScrollViewDelegate* delegate_ = nullptr;
    KXScrollViewDirection direction_ = kKXScrollViewDirectionBoth;
    bool dragging_ = false;
    bool zooming_ = false;
    glint::Node* container_ = nullptr;  // a child of the view
    glint::Point maxInset_, minInset_;
    bool bounceable_ = false;
    bool clipsToBounds_ = false;
    glint::Point scrollDistance_;
    glint::Point touchPoint_;
    float touchLength_ = 0.f;
    std::vector<glint::RefPtr<glint::Touch>> touches_;
    glint::Size viewSize_{200.f, 200.f};
    float softMinZoom_ = 1.f, softMaxZoom_ = 1.f;
    float minZoom_ = 1.f, maxZoom_ = 1.f;
};
