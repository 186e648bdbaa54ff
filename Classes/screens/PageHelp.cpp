#include "PageHelp.h"

#include "PageMain.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "screen_launch.h"
#include "screen_parts.h"

#include <algorithm>

namespace {

// Draw orders: the title art behind, the scrolling rules, their Back button over them on a
// paper of its own (the title art's gems would otherwise stand behind it).
constexpr int kBackdropZ = -28672, kScrollZ = 0, kFooterZ = 9, kBackZ = 10;

}  // namespace

KXScene* PageHelp::__scene1() { return makeScreenScene<PageHelp>("PageHelp", &PageHelp::kx_clone); }

KXScene* PageHelp::kx_clone() { return __scene1(); }

bool PageHelp::init() {
    if (!Layer::init()) return false;
    // The page reads from the window's top to its foot; the title art carries on behind it.
    const glint::Size view(kx_pos_width(), kx_edge_rect().size.height);
    KXSprite* backdrop = screen::picture("p1-01.png");
    addChild(backdrop, kBackdropZ);

    KXSprite* first = screen::picture("p29-01.png");
    KXSprite* second = screen::picture("p29-02.png");
    back_ = screen::button("p29-03.png", this, &PageHelp::CallBack);
    const float h1 = first->contentSize().height, h2 = second->contentSize().height,
                hb = back_->contentSize().height;
    // The content is the first picture's height twice plus room for the rest.
    const float content = 2.f * h1 + 750.f;

    scroll = KXScrollView::create(view);
    scroll->setDelegate(this);
    scroll->setContentSize(glint::Size(view.width, content));
    scroll->setViewSize(view);
    scroll->setPosition(kx_pos_origin().x, kx_edge_rect().minY());
    scroll->setDirection(kKXScrollViewDirectionVertical);
    scroll->setContentOffset(glint::Point(0.f, view.height - content), false);
    addChild(scroll, kScrollZ);

    glint::Layer* column = glint::Layer::create();
    column->setPosition(0.f, 0.f);
    first->setPosition(view.width / 2, content - h1 / 2 - 20.f);
    second->setPosition(first->position() + glint::Vec2(0.f, -h1 / 2 - h2 / 2 - 20.f));
    back_->setPosition(second->position() + glint::Vec2(0.f, -h2 / 2 - hb / 2 - 50.f));
    column->addChild(first);
    column->addChild(second);
    column->addChild(back_, kBackZ);
    KXSprite* footer = screen::picture("p29-04.png");
    footer->setPosition(back_->position());
    column->addChild(footer, kFooterZ);
    footer_ = footer;
    scroll->addChild(column);

    edges_ = KXEdgeLayout::create(this);
    edges_->continueBackdrop(backdrop);
    edges_->follow([this] { fitScrollToEdges(); });

    guard = hNode::takeOver(this);
    setKeypadEnabled(true);
    return true;
}

void PageHelp::fitScrollToEdges() {
    const glint::Rect edges = kx_edge_rect();
    const glint::Size old = scroll->getViewSize();
    if (old.height == edges.size.height && scroll->position().y == edges.minY()) return;
    // The part of the page read so far stays at the top.
    const glint::Point offset = scroll->getContentOffset();
    scroll->setViewSize(glint::Size(old.width, edges.size.height));
    scroll->setPosition(scroll->position().x, edges.minY());
    const glint::Point low = scroll->minContainerOffset(), high = scroll->maxContainerOffset();
    scroll->setContentOffset(
        glint::Point(offset.x, std::clamp(offset.y + edges.size.height - old.height, low.y,
                                          std::max(low.y, high.y))),
        false);
}

void PageHelp::keyBackClicked() { kx_try_pop_scene(this); }

void PageHelp::CallBack(KXMenu*) {
    if (!guard->lock(true)) return;
    goToScreen(__FILE__, __LINE__, "PageMain", &PageMain::kx_clone);
}
