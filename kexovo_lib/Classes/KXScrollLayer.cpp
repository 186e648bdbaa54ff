/*
 * Lays pages side by side and shows one by moving the whole layer, so page n is on screen when the
 * layer's x is -n times the page step. One finger is tracked from touchBegan on; touchMoved turns
 * its travel into a slide once it is long enough, and touchEnded picks the page and hands over to
 * moveToPage. The current page number is the resting state the other methods return to: a drag
 * leaves it alone, and it changes when a move starts, a jump is made or pages are removed.
 */
#include "KXScrollLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "KXScrollView.h"
#include "glint/actions.h"
#include "glint/director.h"
#include "glint/touch.h"
#include "kx_log.h"

namespace {

glint::TouchDispatcher& touches() { return glint::Director::instance().touchDispatcher(); }

}  // namespace

KXScrollLayer* KXScrollLayer::createWithLayers(const std::vector<glint::Layer*>* layers,
                                               int widthOffset) {
    auto* layer = new KXScrollLayer();
    if (!layer->initWithLayers(layers, widthOffset)) {
        delete layer;
        return nullptr;
    }
    return glint::autoreleased(layer);
}

KXScrollLayer* KXScrollLayer::createWithLayers(const std::vector<glint::Layer*>& layers,
                                               int widthOffset) {
    return createWithLayers(&layers, widthOffset);
}

KXScrollLayer* KXScrollLayer::create() { return createWithLayers(std::vector<glint::Layer*>(), 0); }

KXScrollLayer* KXScrollLayer::create(int n, int widthOffset) {
    std::vector<glint::Layer*> pages;
    // The max keeps a negative n from becoming a huge size_t; the loop then adds no pages.
    pages.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) pages.push_back(glint::Layer::create());
    return createWithLayers(pages, widthOffset);
}

KXScrollLayer::KXScrollLayer() = default;

KXScrollLayer::~KXScrollLayer() = default;

// Returns false without a page array or when the base init fails, and createWithLayers then
// deletes the layer. The base init has to run first because the indicator position is worked out
// from the content size.
bool KXScrollLayer::initWithLayers(const std::vector<glint::Layer*>* layers, int widthOffset) {
    if (!layers) {
        kx_msg_utf8("Assert error", "%s function:%s line:%d", __FILE__, "initWithLayers", __LINE__);
        return false;
    }
    if (!glint::Layer::init()) return false;
    const glint::Size size = contentSize();
    const glint::Size window = glint::Director::instance().winSize();
    pagesIndicatorPosition_ = glint::Point(size.width * 0.5f, std::ceil(size.height * 0.125f));
    pagesWidthOffset_ = float(widthOffset);
    marginOffset_ = window.width;
    currentScreen_ = 0;
    state_ = kIdle;
    pages_.clear();
    // Null entries are dropped and the numbering closes up: A, null, B gives A as page 0 and B as
    // page 1.
    for (glint::Layer* page : *layers)
        if (page) pages_.emplace_back(page);
    updatePages();
    dot_ = glint::ColorLayer::create(glint::Color4B{255, 255, 255, 255}, kDotSize, kDotSize);
    dot_->setPositionRelativeToAnchor(true);
    dot_->setVisible(false);
    glint::Layer::addChild(dot_, INT_MAX, glint::Node::kNoTag);
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// A content width of 960 with an offset of 60 puts the pages 900 apart, so neighbours overlap by
// 60 when the window is 960 wide too.
float KXScrollLayer::pageStep() const { return contentSize().width - pagesWidthOffset_; }

void KXScrollLayer::updatePages() {
    const glint::Size window = glint::Director::instance().winSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        glint::Layer* page = pages_[i].get();
        page->setAnchorPoint(glint::Point());
        page->setContentSize(window);
        page->setPosition(glint::Point(pageStep() * float(i), 0.f));
        // A page that already has a parent is placed but not added again, which makes repeated
        // calls harmless to pages adopted earlier.
        if (!page->parent()) addChild(page);
    }
}

glint::Layer* KXScrollLayer::getPage(int i) const {
    return isPage(i) ? pages_[size_t(i)].get() : nullptr;
}

// Rounds to the nearest page. With a step of 960, x = -480 gives p = 0.5 and ceil 1, which steps
// back to 0; x = -500 gives p = 0.52 and stays 1. The inner max keeps the clamp range valid
// without pages, where the result is 0.
int KXScrollLayer::pageNumberForPosition(glint::Point position) const {
    const float p = -position.x / pageStep();
    int page = int(std::ceil(p));
    if (float(page) - p >= 0.5f) --page;
    return std::clamp(page, 0, std::max(0, getTotalScreens() - 1));
}

glint::Point KXScrollLayer::positionForPageWithNumber(int n) const {
    return glint::Point(-pageStep() * float(n), 0.f);
}

void KXScrollLayer::moveToPage(int n) {
    if (!isPage(n)) return;
    // An earlier move still running is stopped by its tag, so two moves never pull at the position
    // together and the stopped one does not report its arrival.
    stopActionByTag(kMoveActionTag);
    glint::Action* move =
        glint::Sequence::create({glint::MoveTo::create(kPageSeconds, positionForPageWithNumber(n)),
                                 glint::Call::create(this, &KXScrollLayer::moveToPageEnded)});
    move->setTag(kMoveActionTag);
    runAction(move);
    // Set at the start of the move, not on arrival, so the dots switch at once and moveToPageEnded
    // reports this number.
    currentScreen_ = n;
}

void KXScrollLayer::moveToPageEnded() {
    if (delegate_) delegate_->onScrolledToPage(this, currentScreen_);
}

void KXScrollLayer::selectPage(int n) {
    if (!isPage(n)) return;
    setPosition(positionForPageWithNumber(n));
    currentScreen_ = n;
}

// The layer is already in place when the move starts, so nothing travels; the move is there for
// its end, which tells the delegate. selectPage alone tells it nothing.
void KXScrollLayer::selectPageWithoutMove(int n) {
    selectPage(n);
    moveToPage(n);
}

void KXScrollLayer::addPage(glint::Layer* page, int index) {
    if (!page) return;
    index = std::clamp(index, 0, getTotalScreens());
    pages_.insert(pages_.begin() + index, glint::RefPtr<glint::Layer>(page));
    updatePages();
    // The number is kept, not the page: inserting at 0 while page 1 is current brings the former
    // page 0 to the screen.
    moveToPage(currentScreen_);
}

void KXScrollLayer::addPage(glint::Layer* page) { addPage(page, getTotalScreens()); }

void KXScrollLayer::removePage(glint::Layer* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [page](const auto& p) { return p.get() == page; });
    if (it == pages_.end()) return;
    // Holds the page through the erase and removeChild, since the array's reference may be the
    // last one besides the parent's.
    glint::RefPtr<glint::Layer> keep = *it;
    pages_.erase(it);
    if (page->parent() == this) removeChild(page, true);
    updatePages();
    // Removing the last of three pages while on page 2 gives 1; with no pages left it gives 0, and
    // moveToPage ignores that.
    currentScreen_ = std::max(0, std::min(currentScreen_, getTotalScreens() - 1));
    moveToPage(currentScreen_);
}

void KXScrollLayer::removePageWithNumber(int n) {
    if (isPage(n)) removePage(pages_[size_t(n)].get());
}

// ---------------------------------------------------------------------------------------------
// Touches

void KXScrollLayer::claimTouch(glint::Touch* touch) { touches().claimTouch(this, touch); }

void KXScrollLayer::cancelAndStoleTouch(glint::Touch* touch, glint::Event* event) {
    __kx_steal_touch(this, stealing_, touch, event);
}

void KXScrollLayer::registerWithTouchDispatcher() {
    touches().addTargetedDelegate(this, kTouchPriority, false);
}

void KXScrollLayer::onExit() {
    // The finger's end never comes once the dispatcher has let go of this layer.
    trackedTouch_ = nullptr;
    state_ = kIdle;
    glint::Layer::onExit();
}

bool KXScrollLayer::touchBegan(glint::Touch* touch, glint::Event*) {
    // A second finger is refused while the first is tracked, so one finger alone drives the slide.
    if (trackedTouch_) return false;
    trackedTouch_ = touch;
    startSwipe_ = touch->location().x;
    state_ = kIdle;
    return true;
}

void KXScrollLayer::touchMoved(glint::Touch* touch, glint::Event* event) {
    if (touch != trackedTouch_) return;
    const float x = touch->location().x;
    if (state_ != kSliding && std::fabs(x - startSwipe_) >= minimumTouchLengthToSlide_) {
        state_ = kSliding;
        // The slide is measured from here, so the pages do not jump by the distance the finger
        // needed to start it. The same origin serves touchEnded: the page-change length counts
        // from the start of the slide.
        startSwipe_ = x;
        // The theft sends a cancel to this layer as well; touchCancelled ignores it while
        // stealing_ is set, otherwise the tracked touch would be lost here.
        if (stealTouches_) cancelAndStoleTouch(touch, event);
        if (delegate_) delegate_->onScrollingStarted(this);
    }
    if (state_ != kSliding) return;
    const float target = -float(currentScreen_) * pageStep() + (x - startSwipe_);
    const int page = pageNumberForPosition(glint::Point(target, 0.f));
    float over = target - positionForPageWithNumber(page).x;
    const bool pastAnEnd =
        (page == 0 && over > 0.f) || (page == getTotalScreens() - 1 && over < 0.f);
    const float window = glint::Director::instance().winSize().width;
    // Past the first or last page the pull is scaled by marginOffset_ / window: pulling 100 with a
    // margin of 480 and a window of 960 leaves over = 50, so the pages move 50. The initial
    // margin, the window width, follows the finger fully.
    over = pastAnEnd ? over - (over / window) * marginOffset_ : 0.f;
    setPosition(glint::Point(target - over, 0.f));
}

void KXScrollLayer::touchEnded(glint::Touch* touch, glint::Event*) {
    if (touch != trackedTouch_) return;
    trackedTouch_ = nullptr;
    const float d = touch->location().x - startSwipe_;
    int page = currentScreen_;
    if (std::fabs(d) >= minimumTouchLengthToChangePage_) {
        page = pageNumberForPosition(position());
        // A drag can be long enough to turn the page yet too short to bring the next one nearest:
        // with a step of 960, -100 still rounds to the current page, so one page is added in the
        // finger's direction, if there is one.
        if (page == currentScreen_) {
            if (d < 0.f && page < getTotalScreens() - 1) ++page;
            else if (d > 0.f && page > 0) --page;
        }
    }
    // Also runs when the page is unchanged, to slide a short drag back. The length test covers a
    // finger that lifted far away without a move that started a slide.
    if (state_ == kSliding || std::fabs(d) >= minimumTouchLengthToChangePage_) moveToPage(page);
    state_ = kIdle;
}

void KXScrollLayer::touchCancelled(glint::Touch* touch, glint::Event*) {
    if (stealing_ || touch != trackedTouch_) return;
    trackedTouch_ = nullptr;
    state_ = kIdle;
    selectPage(currentScreen_);
}

void KXScrollLayer::visit(glint::RenderContext& ctx, const glint::DrawState& parent) {
    glint::Layer::visit(ctx, parent);
    if (!isVisible() || !showPagesIndicator_ || pages_.empty()) return;
    // The dots stay put while the pages move: they are drawn in the coordinates the layer
    // itself is placed in, not in the layer's own (which travel with the pages).
    const int n = getTotalScreens();
    dot_->setVisible(true);
    for (int i = 0; i < n; ++i) {
        const glint::Color4B& c = i == currentScreen_ ? selectedDotColour_ : normalDotColour_;
        dot_->setColor(glint::Color3B{c.r, c.g, c.b});
        dot_->setOpacity(c.a);
        dot_->setPosition(
            glint::Point((float(i) - float(n - 1) * 0.5f) * kDotSpacing + pagesIndicatorPosition_.x,
                         pagesIndicatorPosition_.y));
        dot_->visit(ctx, parent);
    }
    // Hidden again so that the normal drawing of children, which would move it with the pages,
    // skips it. For three dots around x = 480 the loop placed it at 448, 480 and 512.
    dot_->setVisible(false);
}
