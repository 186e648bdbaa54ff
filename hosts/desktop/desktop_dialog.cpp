#include "desktop_dialog.h"

#include <algorithm>

#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/label_ttf.h"
#include "glint/log.h"
#include "glint/touch_dispatcher.h"
#include "kexovo.h"

namespace orvanta::desktop {
namespace {

DesktopDialog* g_open = nullptr;

constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 42.f;
constexpr float kTextSize = 30.f;
constexpr float kButtonTextSize = 30.f;
constexpr float kPanelMaxWidth = 640.f;
constexpr float kMargin = 40.f;
constexpr float kButtonHeight = 84.f;
constexpr float kButtonGap = 20.f;
// What the panel holds besides its text, at most (a title of two lines, margins, buttons).
constexpr float kMaxOtherHeight = 420.f;

constexpr glint::Color4B kBackdrop{0, 0, 0, 150};
constexpr glint::Color4B kPanel{252, 249, 242, 255};
constexpr glint::Color4B kPanelRim{82, 126, 194, 255};
constexpr glint::Color3B kTitleColour{28, 52, 100};
constexpr glint::Color3B kTextColour{52, 56, 70};
constexpr glint::Color4B kFirstButton{56, 128, 222, 255};
constexpr glint::Color4B kFirstButtonPressed{36, 96, 180, 255};
constexpr glint::Color4B kOtherButton{214, 219, 230, 255};
constexpr glint::Color4B kOtherButtonPressed{184, 190, 204, 255};

glint::LabelTTF* label(const std::string& text, float size, glint::Color3B colour, float width) {
    glint::LabelTTF* l = glint::LabelTTF::create(text, kFont, size, glint::Size(width, 0.f),
                                                 glint::TextHAlign::Center, glint::TextVAlign::Top);
    if (l) l->setColor(colour);
    return l;
}

// A button face: a coloured box with the caption in its middle.
glint::Node* face(const std::string& caption, glint::Color4B fill, glint::Color3B ink, float w) {
    glint::ColorLayer* box = glint::ColorLayer::create(fill, w, kButtonHeight);
    if (glint::LabelTTF* text = label(caption, kButtonTextSize, ink, w - 12.f)) {
        text->setPosition(glint::Point(w * 0.5f, kButtonHeight * 0.5f));
        box->addChild(text);
    }
    return box;
}

}  // namespace

DesktopDialog::DesktopDialog(std::string title, std::string text, std::vector<DialogButton> buttons)
    : title_(std::move(title)), text_(std::move(text)), buttons_(std::move(buttons)) {}

bool DesktopDialog::init() {
    if (!glint::Layer::init()) return false;
    glint::Director& director = glint::Director::instance();
    const glint::Rect visible = director.view().visibleRect();
    setTouchMode(glint::TouchMode::OneByOne);
    setTouchPriority(kBackdropPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    glint::ColorLayer* backdrop = glint::ColorLayer::create(kBackdrop);
    backdrop->setContentSize(director.view().designResolution());
    addChild(backdrop);

    const float panelWidth = std::min(kPanelMaxWidth, visible.size.width - 2 * kMargin);
    const float inner = panelWidth - 2 * kMargin;
    glint::LabelTTF* titleLabel = label(title_, kTitleSize, kTitleColour, inner);
    glint::LabelTTF* textLabel = label(text_, kTextSize, kTextColour, inner);
    // A text too long for the screen (a server's promotion) is cut, so the buttons stay on it.
    const float maxTextHeight = visible.size.height - kMaxOtherHeight;
    if (textLabel && textLabel->contentSize().height > maxTextHeight)
        textLabel->setDimensions(glint::Size(inner, maxTextHeight));
    const float titleHeight = titleLabel ? titleLabel->contentSize().height : 0.f;
    const float textHeight = textLabel ? textLabel->contentSize().height : 0.f;
    const float panelHeight =
        kMargin + titleHeight + 24.f + textHeight + 36.f + kButtonHeight + kMargin;
    const glint::Point centre(visible.origin.x + visible.size.width * 0.5f,
                              visible.origin.y + visible.size.height * 0.5f);
    const glint::Point corner(centre.x - panelWidth * 0.5f, centre.y - panelHeight * 0.5f);

    glint::ColorLayer* rim = glint::ColorLayer::create(kPanelRim, panelWidth + 8, panelHeight + 8);
    rim->setPosition(corner - glint::Point(4, 4));
    addChild(rim);
    glint::ColorLayer* panel = glint::ColorLayer::create(kPanel, panelWidth, panelHeight);
    panel->setPosition(corner);
    addChild(panel);

    float top = corner.y + panelHeight - kMargin;
    if (titleLabel) {
        titleLabel->setPosition(glint::Point(centre.x, top - titleHeight * 0.5f));
        addChild(titleLabel);
    }
    top -= titleHeight + 24.f;
    if (textLabel) {
        textLabel->setPosition(glint::Point(centre.x, top - textHeight * 0.5f));
        addChild(textLabel);
    }

    glint::Menu* menu = glint::Menu::create();
    menu->setTouchPriority(kButtonPriority);
    menu->setPosition(glint::Point(0, 0));
    addChild(menu);
    const size_t n = std::max<size_t>(buttons_.size(), 1);
    const float buttonWidth = (inner - kButtonGap * float(n - 1)) / float(n);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool first = i == 0;
        glint::Color3B ink = first ? glint::Color3B{255, 255, 255} : kTitleColour;
        glint::MenuItemSprite* item = glint::MenuItemSprite::create(
            face(buttons_[i].label, first ? kFirstButton : kOtherButton, ink, buttonWidth),
            face(buttons_[i].label, first ? kFirstButtonPressed : kOtherButtonPressed, ink,
                 buttonWidth),
            nullptr, [this, i](glint::MenuItem*) { press(i); });
        item->setAnchorPoint(glint::Point(0.5f, 0.5f));
        item->setPosition(glint::Point(
            corner.x + kMargin + buttonWidth * 0.5f + float(i) * (buttonWidth + kButtonGap),
            corner.y + kMargin + kButtonHeight * 0.5f));
        menu->addChild(item);
        items_.push_back(item);
    }
    return true;
}

void DesktopDialog::onEnter() {
    glint::Layer::onEnter();
    glint::Director& director = glint::Director::instance();
    pausedByMe_ = !director.isPaused();
    if (pausedByMe_) director.pause();
}

void DesktopDialog::onExit() {
    glint::Layer::onExit();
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
    return item->parent()->convertToWorldSpace(item->position());
}

void DesktopDialog::press(size_t i) {
    if (closed_ || i >= buttons_.size()) return;
    std::function<void()> action = buttons_[i].action;
    close();
    if (action) action();
}

void DesktopDialog::close() {
    if (closed_) return;
    closed_ = true;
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
    g_open = dialog;
    return true;
}

DesktopDialog* openDialog() { return g_open; }

void showPromotionDialog(const char* title, const char* text, const char* url, const char* yes,
                         const char* no, LinkOpener open) {
    const std::string link = url;
    showDialog(title, text, {{yes, [link, open] { open("promotion", link); }}, {no, nullptr}});
}

void showRateDialog(const char* title, const char* link, LinkOpener open) {
    const std::string page = link;
    showDialog(title,
               std::string("Enjoying ") + title +
                   "?\nA rating in the store takes a moment and helps the game a lot.",
               {{"Rate now", [page, open] { open("rating", page); }},
                {"Never", [] { __kx_native_neverRate(); }},
                {"Later", nullptr}});
}

}  // namespace orvanta::desktop
