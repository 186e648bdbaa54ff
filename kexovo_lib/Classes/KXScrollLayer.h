// KXScrollLayer: a row of full-window pages the player swipes through horizontally.
//
// Depends on: the engine's layer, colour layer, touch dispatcher and actions.
//
// Design decisions:
// - A swipe must travel 30 points before the pages follow the finger and 70 points to turn the
//   page when the finger lifts; otherwise the pages slide back. Page changes take 0.3 s.
// - The layer hears touches just ahead of buttons (priority -129) without swallowing them, and
//   once the pages follow the finger it takes the touch away from the buttons under it.
// - Small square dots under the pages show the current page: one 12 x 12 dot per page, 32
//   points apart, centred on the indicator position. They are drawn in the coordinates the
//   layer is placed in, so they stay on screen while the pages slide.
// - Page numbers out of range are ignored; creating without a pages array is a programming
//   error (the assertion box) and gives no layer.
// - Main thread only.
#pragma once

#include <vector>

#include "glint/color_layer.h"
#include "glint/layer.h"

class KXScrollLayer;

// Hears what the layer does.
class KXScrollLayerDelegate {
  public:
    virtual ~KXScrollLayerDelegate() = default;
    // The pages started following a finger.
    virtual void onScrollingStarted(KXScrollLayer* layer) = 0;
    // A page change finished on page.
    virtual void onScrolledToPage(KXScrollLayer* layer, int page) = 0;
};

class KXScrollLayer : public glint::Layer {
  public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kMoveActionTag = 10012342;
    static constexpr float kPageSeconds = 0.3f;
    static constexpr float kDotSize = 12.f;
    static constexpr float kDotSpacing = 32.f;

    // A layer over a copy of the pages (the caller keeps its array); pages are widthOffset
    // points narrower than the window apart. Null (after the assertion box) without an array.
    static KXScrollLayer* createWithLayers(const std::vector<glint::Layer*>* layers,
                                           int widthOffset);
    static KXScrollLayer* createWithLayers(const std::vector<glint::Layer*>& layers,
                                           int widthOffset);
    // No pages.
    static KXScrollLayer* create();
    // n new empty pages.
    static KXScrollLayer* create(int n, int widthOffset);

    KXScrollLayer();
    ~KXScrollLayer() override;
    bool initWithLayers(const std::vector<glint::Layer*>* layers, int widthOffset);

    // Lays the pages out side by side and adopts those without a parent.
    void updatePages();
    int getTotalScreens() const { return int(pages_.size()); }
    glint::Layer* getPage(int i) const;
    int getCurrentScreen() const { return currentScreen_; }
    // The page nearest to a layer position (halves round down), within the pages.
    int pageNumberForPosition(glint::Point position) const;
    // The layer position that shows page n.
    glint::Point positionForPageWithNumber(int n) const;
    // Slides to page n over 0.3 s (the delegate hears when it arrives).
    void moveToPage(int n);
    void moveToPageEnded();
    // Jumps to page n.
    void selectPage(int n);
    // Jumps to page n, then runs the page move there.
    void selectPageWithoutMove(int n);
    // Inserts a page at index (clamped), or at the end.
    void addPage(glint::Layer* page, int index);
    void addPage(glint::Layer* page);
    void removePage(glint::Layer* page);
    void removePageWithNumber(int n);

    void setDelegate(KXScrollLayerDelegate* delegate) { delegate_ = delegate; }
    KXScrollLayerDelegate* getDelegate() const { return delegate_; }
    void setMinimumTouchLengthToSlide(float length) { minimumTouchLengthToSlide_ = length; }
    float getMinimumTouchLengthToSlide() const { return minimumTouchLengthToSlide_; }
    void setMinimumTouchLengthToChangePage(float length) {
        minimumTouchLengthToChangePage_ = length;
    }
    float getMinimumTouchLengthToChangePage() const { return minimumTouchLengthToChangePage_; }
    void setStealTouches(bool steal) { stealTouches_ = steal; }
    bool isStealTouches() const { return stealTouches_; }
    void setShowPagesIndicator(bool show) { showPagesIndicator_ = show; }
    bool isShowPagesIndicator() const { return showPagesIndicator_; }
    void setPagesIndicatorPosition(glint::Point position) { pagesIndicatorPosition_ = position; }
    glint::Point getPagesIndicatorPosition() const { return pagesIndicatorPosition_; }
    void setPagesWidthOffset(float offset) { pagesWidthOffset_ = offset; }
    float getPagesWidthOffset() const { return pagesWidthOffset_; }
    void setMarginOffset(float offset) { marginOffset_ = offset; }
    float getMarginOffset() const { return marginOffset_; }
    void setNormalDotColor(glint::Color4B colour) { normalDotColour_ = colour; }
    void setSelectedDotColor(glint::Color4B colour) { selectedDotColour_ = colour; }
    // Whether the pages follow a finger now.
    bool isSliding() const { return state_ == kSliding; }

    // Adds the touch to those the dispatcher records as this layer's.
    void claimTouch(glint::Touch* touch);
    // Cancels the touch for every other handler and keeps it for this layer.
    void cancelAndStoleTouch(glint::Touch* touch, glint::Event* event);

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void touchMoved(glint::Touch* touch, glint::Event* event) override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void touchCancelled(glint::Touch* touch, glint::Event* event) override;
    void visit(glint::RenderContext& ctx, const glint::DrawState& parent) override;

  private:
    enum State { kIdle = 0, kSliding = 1 };

    // The distance between two pages.
    float pageStep() const;
    bool isPage(int n) const { return n >= 0 && n < int(pages_.size()); }

    glint::Color4B normalDotColour_{150, 150, 150, 255};
    glint::Color4B selectedDotColour_{255, 255, 255, 255};
    KXScrollLayerDelegate* delegate_ = nullptr;
    float minimumTouchLengthToSlide_ = 30.f;
    float minimumTouchLengthToChangePage_ = 70.f;
    bool stealTouches_ = true;
    bool showPagesIndicator_ = true;
    glint::Point pagesIndicatorPosition_;
    int currentScreen_ = 0;
    float pagesWidthOffset_ = 0.f;
    float marginOffset_ = 0.f;
    float startSwipe_ = 0.f;
    State state_ = kIdle;
    glint::Touch* trackedTouch_ = nullptr;  // the dispatcher holds it while the finger is down
    bool stealing_ = false;
    std::vector<glint::RefPtr<glint::Layer>> pages_;
    glint::ColorLayer* dot_ = nullptr;  // a hidden child, shown only while the dots are drawn
};
