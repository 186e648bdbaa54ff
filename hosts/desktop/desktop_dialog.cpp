#include "desktop_dialog.h"

#include <algorithm>
#include <cmath>

#include "KXLabelBMFont.h"
#include "KXPositionsOfPlist.h"

#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/label_ttf.h"
#include "glint/log.h"
#include "glint/sprite.h"
#include "glint/sprite_frame.h"
#include "glint/touch_dispatcher.h"
#include "kexovo.h"

namespace orvanta::desktop {
namespace {

// Does not own the dialog, which the scene holds; onExit() must clear it before the dialog can be
// freed.
DesktopDialog* g_open = nullptr;

// The game's own look: its page (a top and a bottom piece, the middle piece repeated to the
// text's height), its bitmap fonts, its blank candy buttons.
constexpr const char* kPanelFrames[3] = {"p28-09.png", "p28-10.png", "p28-11.png"};
constexpr const char* kFirstButtonFrame = "p28-07.png";
constexpr const char* kOtherButtonFrame = "p28-08.png";
constexpr const char* kTitleFont = "font/d-64.fnt";
constexpr const char* kCaptionFont = "font/d-32.fnt";
constexpr const char* kTextFont = "Arial";
constexpr float kTextSize = 28.f;
constexpr float kInset = 60.f;  // from the panel's edge to what it holds
constexpr float kGap = 22.f;
constexpr float kButtonGap = 16.f;
constexpr float kMinHeight = 400.f;
// What the panel holds besides its text, at most (insets, a title, gaps, the buttons).
constexpr float kMaxOtherHeight = 420.f;

constexpr glint::Color4B kBackdrop{0, 0, 0, 128};
constexpr glint::Color3B kTitleColour{255, 214, 72};  // the gold of the panels' titles
constexpr glint::Color3B kTextColour{90, 42, 138};    // the purple of the panels' words
constexpr glint::Color3B kCaptionColour{255, 255, 255};

// A frame of the game's sheets (the sheet loaded on demand), or null when the pack lacks it.
glint::SpriteFrame* gameFrame(const char* name) { return __kx_frame_for_png(nullptr, name); }

bool printableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c > 126) return false;
    return true;
}

// One line in the game's bitmap font, scaled down to fit maxWidth; a text the font cannot
// write (a server's promotion in another script) in the system font instead.
glint::Node* line(const std::string& text, const char* font, float size, glint::Color3B colour,
                  float maxWidth) {
    glint::Node* n = nullptr;
    if (printableAscii(text)) {
        KXLabelBMFont* l = KXLabelBMFont::create(text.c_str(), font);
        l->setColor(colour);
        n = l;
    } else {
        glint::LabelTTF* l = glint::LabelTTF::create(text, kTextFont, size);
        if (!l) return nullptr;
        l->setColor(colour);
        n = l;
    }
    const float w = n->contentSize().width;
    if (w > maxWidth && w > 0) n->setScale(maxWidth / w);
    return n;
}

// The page at least h high, centred on the node's point (0, 0): the top piece, the middle
// piece as often as needed, the bottom piece.
glint::Node* pageOfHeight(glint::SpriteFrame* const pieces[3], float h, float* height) {
    const float cap = pieces[0]->originalSize().height, band = pieces[1]->originalSize().height;
    const int bands = std::max(1, static_cast<int>(std::ceil((h - 2 * cap) / band)));
    *height = 2 * cap + band * float(bands);
    glint::Node* page = glint::Node::create();
    float top = *height * 0.5f;
    auto add = [&](glint::SpriteFrame* f) {
        const float rows = f->originalSize().height;
        glint::Sprite* s = glint::Sprite::createWithFrame(f);
        s->setPosition(glint::Point(0.f, top - rows * 0.5f));
        page->addChild(s);
        top -= rows;
    };
    add(pieces[0]);
    for (int i = 0; i < bands; ++i) add(pieces[1]);
    add(pieces[2]);
    return page;
}

}  // namespace

DesktopDialog::DesktopDialog(std::string title, std::string text, std::vector<DialogButton> buttons)
    : title_(std::move(title)), text_(std::move(text)), buttons_(std::move(buttons)) {}

bool DesktopDialog::init() {
    if (!glint::Layer::init()) return false;
    glint::SpriteFrame* const pieces[3] = {gameFrame(kPanelFrames[0]), gameFrame(kPanelFrames[1]),
                                           gameFrame(kPanelFrames[2])};
    glint::SpriteFrame* firstFrame = gameFrame(kFirstButtonFrame);
    glint::SpriteFrame* otherFrame = gameFrame(kOtherButtonFrame);
    if (!pieces[0] || !pieces[1] || !pieces[2] || !firstFrame || !otherFrame) {
        glint::logWarning("dialog \"%s\" not shown: the asset pack has no dialog pictures",
                          title_.c_str());
        return false;
    }
    glint::Director& director = glint::Director::instance();
    const glint::Rect visible = director.view().visibleRect();
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kBackdropPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    glint::ColorLayer* backdrop = glint::ColorLayer::create(kBackdrop);
    backdrop->setContentSize(director.view().designResolution());
    addChild(backdrop);
    // Over the whole window, whatever its shape.
    kx_cover_view(backdrop);

    // Everything of the panel in one node round its centre; a screen narrower than the panel
    // gets it scaled down whole.
    const float panelWidth = pieces[0]->originalSize().width;
    const float inner = panelWidth - 2 * kInset;
    glint::Node* box = glint::Node::create();
    const float fit = std::min(1.f, (visible.size.width - 24.f) / panelWidth);
    box->setScale(fit);
    box->setPosition(glint::Point(visible.origin.x + visible.size.width * 0.5f,
                                  visible.origin.y + visible.size.height * 0.5f));
    addChild(box);

    glint::Node* titleLine = line(title_, kTitleFont, 42.f, kTitleColour, inner);
    glint::LabelTTF* textLabel =
        glint::LabelTTF::create(text_, kTextFont, kTextSize, glint::Size(inner, 0.f),
                                glint::TextHAlign::Center, glint::TextVAlign::Top);
    if (textLabel) textLabel->setColor(kTextColour);
    // A text too long for the screen (a server's promotion) is cut, so the buttons stay on it.
    const float maxTextHeight = visible.size.height / fit - kMaxOtherHeight;
    if (textLabel && textLabel->contentSize().height > maxTextHeight)
        textLabel->setDimensions(glint::Size(inner, maxTextHeight));
    const float titleHeight = titleLine ? titleLine->contentSize().height * titleLine->scale() : 0;
    const float textHeight = textLabel ? textLabel->contentSize().height : 0.f;

    // The buttons in one row, as large as the row lets them be.
    const size_t n = std::max<size_t>(buttons_.size(), 1);
    const glint::Size art = firstFrame->originalSize();
    const float buttonScale =
        std::min(1.f, (inner - kButtonGap * float(n - 1)) / (art.width * float(n)));
    const float buttonHeight = art.height * buttonScale;

    const float content = titleHeight + kGap + textHeight + kGap * 1.5f + buttonHeight;
    float height = 0.f;
    box->addChild(pageOfHeight(pieces, std::max(kMinHeight, content + 2 * kInset), &height));

    float top = height * 0.5f - kInset - (height - 2 * kInset - content) * 0.5f;
    if (titleLine) {
        titleLine->setPosition(glint::Point(0.f, top - titleHeight * 0.5f));
        box->addChild(titleLine);
    }
    top -= titleHeight + kGap;
    if (textLabel) {
        textLabel->setPosition(glint::Point(0.f, top - textHeight * 0.5f));
        box->addChild(textLabel);
    }
    top -= textHeight + kGap * 1.5f;

    glint::Menu* menu = glint::Menu::create();
    menu->setTouchPriority(kButtonPriority);
    menu->setPosition(glint::Point(0, 0));
    box->addChild(menu);
    const float rowWidth = art.width * buttonScale * float(n) + kButtonGap * float(n - 1);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        glint::SpriteFrame* face = i == 0 ? firstFrame : otherFrame;
        glint::Sprite* normal = glint::Sprite::createWithFrame(face);
        glint::Sprite* pressed = glint::Sprite::createWithFrame(face);
        pressed->setColor(glint::Color3B{200, 200, 200});
        // The caption sits on the button's body, above the lip at its foot.
        for (glint::Sprite* s : {normal, pressed})
            if (glint::Node* caption =
                    line(buttons_[i].label, kCaptionFont, 30.f, kCaptionColour, art.width * 0.8f)) {
                caption->setPosition(glint::Point(art.width * 0.5f, art.height * 0.5f + 4.f));
                s->addChild(caption);
            }
        glint::MenuItemSprite* item = glint::MenuItemSprite::create(
            normal, pressed, nullptr, [this, i](glint::MenuItem*) { press(i); });
        item->setAnchorPoint(glint::Point(0.5f, 0.5f));
        item->setScale(buttonScale);
        item->setPosition(glint::Point(
            -rowWidth * 0.5f + art.width * buttonScale * (float(i) + 0.5f) + float(i) * kButtonGap,
            top - buttonHeight * 0.5f));
        menu->addChild(item);
        items_.push_back(item);
    }
    return true;
}

void DesktopDialog::onEnter() {
    glint::Layer::onEnter();
    glint::Director& director = glint::Director::instance();
    // Remembers whether the pause is the dialog's own. If the director was paused already,
    // onExit() leaves it paused.
    pausedByMe_ = !director.isPaused();
    if (pausedByMe_) director.pause();
}

void DesktopDialog::onExit() {
    glint::Layer::onExit();
    // Also reached when the scene goes away without a button press; no action runs then, but the
    // next dialog can still open.
    if (g_open == this) g_open = nullptr;
    if (pausedByMe_) glint::Director::instance().resume();
    pausedByMe_ = false;
}

bool DesktopDialog::touchBegan(glint::Touch*, glint::Event*) { return true; }

void DesktopDialog::keyBackClicked() {
    if (!buttons_.empty()) press(buttons_.size() - 1);
    else close();
}

glint::Point DesktopDialog::buttonCentre(size_t i) const {
    const glint::MenuItem* item = items_.at(i);
    // The item's position is relative to its menu, so the menu does the conversion. An index out
    // of range throws from at() above.
    return item->parent()->convertToWorldSpace(item->position());
}

void DesktopDialog::press(size_t i) {
    if (closed_ || i >= buttons_.size()) return;
    // Copied first, because close() may free the dialog and buttons_ with it. After close() no
    // member may be touched, just this local copy.
    std::function<void()> action = buttons_[i].action;
    close();
    if (action) action();
}

void DesktopDialog::close() {
    if (closed_) return;
    closed_ = true;
    // Removal may drop the last reference, so this one keeps the object alive until close() is
    // done.
    glint::RefPtr<DesktopDialog> keep(this);
    removeFromParent();
}

bool showDialog(const std::string& title, const std::string& text,
                std::vector<DialogButton> buttons) {
    glint::Scene* scene = glint::Director::instance().runningScene();
    if (!scene || g_open) {
        glint::logWarning("dialog \"%s\" not shown: %s", title.c_str(),
                          scene ? "another dialog is open" : "no scene is running");
        return false;
    }
    auto* dialog = glint::createNode<DesktopDialog>(title, text, std::move(buttons));
    if (!dialog) return false;
    scene->addChild(dialog, DesktopDialog::kZOrder);
    // Set after the dialog is in the scene. When init() fails, the return above leaves g_open null
    // and later dialogs are not blocked.
    g_open = dialog;
    return true;
}

DesktopDialog* openDialog() { return g_open; }

void showPromotionDialog(const char* title, const char* text, const char* url, const char* yes,
                         const char* no, const LinkOpener& open) {
    const std::string link = url;
    showDialog(title, text, {{yes, [link, open] { open("promotion", link); }}, {no, nullptr}});
}

void showRateDialog(const char* title, const char* link, const LinkOpener& open) {
    const std::string page = link;
    showDialog(title,
               std::string("Enjoying ") + title +
                   "?\nA rating in the store takes a moment and helps the game a lot.",
               {{"Rate now", [page, open] { open("rating", page); }},
                {"Never", [] { __kx_native_neverRate(); }},
                {"Later", nullptr}});
}

}  // namespace orvanta::desktop
