#include "PageFirst.h"

#include "PageMain.h"
#include "board/JXaction_class.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"
#include "title_notice.h"

#include "glint/actions.h"

namespace {

constexpr int kBackdropZ = -28672;
constexpr int kTitleZ = 2;
constexpr int kBurstZ = 2;
constexpr int kButtonZ = 4;
// Above everything of the page, the privacy button included.
constexpr int kNoticeZ = 1000000000;

// The buttons pop in one after the other: play and more apps wait 0.1 s, share not at all.
constexpr float kButtonDelay[3] = {0.1f, 0.f, 0.1f};

}  // namespace

KXScene* PageFirst::__scene1() {
    return makeScreenScene<PageFirst>("PageFirst", &PageFirst::kx_clone);
}

KXScene* PageFirst::kx_clone() { return __scene1(); }

bool PageFirst::init() {
    if (!Layer::init()) return false;
    KXSprite* sky = KXSprite::kxcreate(__FILE__, __LINE__);
    sky->__addState(__FILE__, __LINE__, nullptr, "AAA", "p1-01.png", 0.15f, nullptr, nullptr);
    sky->__addState(__FILE__, __LINE__, nullptr, "AAA", "p1-01-01.png", 0.15f, nullptr, nullptr);
    addChild(sky, kBackdropZ);
    // On a window of another shape the sky and the hills carry on to its edges; the privacy
    // button keeps to the window's foot.
    edges_ = KXEdgeLayout::create(this);
    edges_->continueBackdrop(sky);

    for (const char* name : {"p1-01-03.png1", "p1-01-04.png1", "p1-01-05.png1"}) {
        KXSprite* cloud = screen::picture(name);
        addChild(cloud, kBackdropZ);
        JXaction_class::yun(cloud);
    }

    KXSprite* title = screen::picture("p1-02.png1");
    addChild(title, kTitleZ, kTitleTag);
    JXaction_class::title(title);

    tick = kFirstTick;
    schedule(&PageFirst::my_up);
    guard = hNode::takeOver(this);
    setKeypadEnabled(true);
    // Offered only where the settings give the page: otherwise the press could only show a
    // message meant for whoever ships the game.
    if (kx_privacypolicy_is_set())
        edges_->pin(KXMenuAndroidPrivacyPolicy::Create(this, 0.5, 0.03), 0.5f, 0.f);
    // What happened to the saved progress, said once, over the first title page.
    const std::string notice = PageData::shareInstance()->takeNotice();
    if (!notice.empty())
        addChild(TitleNotice::create(PageData::kNoticeTitle, notice), kNoticeZ, kNoticeTag);
    return true;
}

void PageFirst::keyBackClicked() { kx_try_pop_scene(this); }

void PageFirst::my_up(float) {
    if (tick % 200 == 0) {
        // Where the jewel lands on the logo, measured from a logo at its designed place.
        const glint::Point at =
            kx_a_to_b("p1-02.png1", screen::picture("p1-02.png1"), "p1-02-01.png1", nullptr);
        JXaction_class::xiaochu(this, kBurstZ, at, 0);
    }
    if (tick == kFirstTick) showButtons();
    if (tick == 200) {
        for (KXMenu* b : buttons)
            if (b) kx_repeat_scale_button(b, 0, 1.8f, 1.2f, true);
    }
    ++tick;
}

void PageFirst::showButtons() {
    const char* names[3] = {"p1-03.png1", "p1-04.png1", "p1-05.png1"};
    // Share and more apps only where the settings give them what they need.
    const bool offered[3] = {true, kx_share_is_set(), kx_moreapps_is_set()};
    for (int i = 0; i < 3; ++i) {
        if (!offered[i]) continue;
        KXMenu* b = screen::button(names[i], this, &PageFirst::CallBack);
        b->setTag(kPlayTag + i);
        addChild(b, kButtonZ, kPlayTag + i);
        JXaction_class::lizi(this, b->position(), kButtonZ);
        b->setScale(0.f);
        b->runAction(glint::Sequence::create(
            {glint::DelayTime::create(kButtonDelay[i]), glint::ScaleTo::create(0.3f, 1.1f),
             glint::ScaleTo::create(0.1f, 0.9f), glint::ScaleTo::create(0.1f, 1.f)}));
        buttons[i] = b;
    }
}

void PageFirst::CallBack(KXMenu* button) {
    // A refused press returns before the switch, so it leaves mapFlags unchanged too.
    if (!guard->lock(true)) return;
    switch (button->tag()) {
        case kPlayTag:
            // An arrival walk after a won level is not replayed from here; a level still to be
            // revealed is.
            PageData::shareData()->mapFlags &= 4;
            goToScreen(__FILE__, __LINE__, "PageMain", &PageMain::kx_clone);
            break;
        case kShareTag: kx_share_screen_gbk(""); break;
        case kMoreTag: kx_show_moreapps(); break;
        default: break;
    }
}
