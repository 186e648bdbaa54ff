#include "title_notice.h"

#include "kexovo.h"
#include "screen_parts.h"

#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/label_ttf.h"

namespace {

constexpr const char* kPanel = "p10-02.png1";
constexpr const char* kClose = "p10-01.png1";
constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 56.f;
constexpr float kTextSize = 40.f;
constexpr float kHintSize = 30.f;
// The text's width inside the panel, and where title, text and hint stand from its centre.
constexpr float kTextWidth = 540.f;
constexpr float kTitleRise = 300.f;
constexpr float kTextRise = 190.f;
constexpr float kHintDrop = 330.f;

constexpr glint::Color4B kDim{0, 0, 0, 150};
// Ink on the panel's cream: the panel rim's purple for the title, a dark grey for the text.
constexpr glint::Color3B kTitleColour{96, 40, 160};
constexpr glint::Color3B kTextColour{58, 48, 78};
constexpr glint::Color3B kHintColour{120, 100, 150};

glint::LabelTTF* wrapped(const std::string& s, float size, glint::Color3B colour) {
    glint::LabelTTF* l = glint::LabelTTF::create(s, kFont, size, glint::Size(kTextWidth, 0.f),
                                                 glint::TextHAlign::Center, glint::TextVAlign::Top);
    if (l) l->setColor(colour);
    return l;
}

}  // namespace

TitleNotice::TitleNotice(std::string title, std::string text)
    : title_(std::move(title)), text_(std::move(text)) {}

TitleNotice* TitleNotice::create(const std::string& title, const std::string& text) {
    auto* notice = new TitleNotice(title, text);
    if (!notice->init()) {
        delete notice;
        return nullptr;
    }
    return glint::autoreleased(notice);
}

bool TitleNotice::init() {
    // Modal (the shield's touch set-up), and a tap anywhere closes it.
    if (!TouchShield::init()) return false;
    // The whole window, wherever it reaches beyond the design canvas.
    const glint::Rect visible = glint::Director::instance().view().visibleRect();
    glint::ColorLayer* dim = glint::ColorLayer::create(kDim);
    dim->setContentSize(visible.size);
    dim->setPosition(visible.origin);
    addChild(dim);
    // Over the whole window, whatever its shape.
    kx_cover_view(dim);

    KXSprite* panel = screen::picture(kPanel);
    addChild(panel);
    const glint::Point centre = panel->position();
    if (glint::LabelTTF* t = wrapped(title_, kTitleSize, kTitleColour)) {
        t->setAnchorPoint(glint::Point(0.5f, 1.f));
        t->setPosition(glint::Point(centre.x, centre.y + kTitleRise));
        addChild(t);
    }
    if (glint::LabelTTF* t = wrapped(text_, kTextSize, kTextColour)) {
        t->setAnchorPoint(glint::Point(0.5f, 1.f));
        t->setPosition(glint::Point(centre.x, centre.y + kTextRise));
        addChild(t, 0, kTextTag);
    }
    if (glint::LabelTTF* t = wrapped("Tap to carry on", kHintSize, kHintColour)) {
        t->setPosition(glint::Point(centre.x, centre.y - kHintDrop));
        addChild(t);
    }
    KXMenu* close = screen::button(kClose, this, &TitleNotice::CallBack);
    close->setKXMenuPriority(TouchShield::kAbovePriority);
    addChild(close, 1, kCloseTag);
    setKeypadEnabled(true);
    return true;
}

void TitleNotice::CallBack(KXMenu*) { close(); }

void TitleNotice::touchEnded(glint::Touch*, glint::Event*) { close(); }

void TitleNotice::keyBackClicked() { close(); }

void TitleNotice::close() {
    if (!parent()) return;
    setKeypadEnabled(false);
    setTouchEnabled(false);
    removeFromParent();
}
