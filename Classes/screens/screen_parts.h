// screen_parts: the pieces every screen around the level is made of — pictures and buttons from
// frame names, bitmap-font labels — so the screens read as their layout.
//
// Frame names ending in ".png1" are layout frames: a picture or button made from one sits at its
// designed place on the screen until the caller moves it (KXSprite, KXMenu).
#pragma once

#include "KXLabelBMFont.h"
#include "KXMenu.h"
#include "KXSprite.h"

#include "glint/geometry.h"
#include "glint/label_bmfont.h"

#include <cstdio>

namespace screen {

// Sound effects the screens play (hNode::s_fsPM; the board's own are game_terms.h's Sound).
struct Effect {
    static constexpr int kClick = 0;  // "music/menu.wav"
    static constexpr int kPause = 11;
    static constexpr int kWon = 12;
    static constexpr int kStopped = 13;  // the offer to play on, the lost panel
    static constexpr int kNewRegion = 19;
    static constexpr int kFirstStar = 30;  // the won panel's stars 1-3 pop with 30, 31, 32
    static constexpr int kBeep = 40;       // the budget's last seconds or moves
};

// The design the screens are laid out on (the view shows it whole or cropped, by its policy).
inline constexpr glint::Size kDesignSize{768.f, 1280.f};

// Colours the screens share.
inline constexpr glint::Color3B kWhite{255, 255, 255};
inline constexpr glint::Color3B kYellow{255, 255, 0};
inline constexpr glint::Color3B kRed{255, 0, 0};
inline constexpr glint::Color3B kGreen{0, 255, 0};
inline constexpr glint::Color3B kGrey{166, 166, 166};  // locked, refused, under a page
inline constexpr glint::Color3B kBlack{0, 0, 0};
inline constexpr glint::Color3B kHudText{0, 255, 234};  // the in-level screen's counters

// Fonts.
inline constexpr const char* kSmallFont = "font/d-32.fnt";
inline constexpr const char* kBigFont = "font/d-64.fnt";

// A picture of a frame (its sheet loaded on demand), autoreleased.
inline KXSprite* picture(const char* frameName) {
    return KXSprite::kxcreate(__FILE__, __LINE__, nullptr, frameName);
}

// A button of one frame that calls (target->*handler)(button) when clicked, autoreleased.
template <class T>
KXMenu* button(const char* frameName, T* target, void (T::*handler)(KXMenu*)) {
    return KXMenu::create(
        nullptr, frameName, target,
        menu_new_selector(nullptr, 0, nullptr, static_cast<SEL_KXMenuHandler>(handler)));
}

// Lets a colour given to a button reach its picture (the menu's item stands between them), so
// that a button tinted grey looks grey.
inline void makeTintable(KXMenu* b) {
    b->setCascadeColorEnabled(true);
    if (glint::Node* item = b->getMenuItemSprite()) item->setCascadeColorEnabled(true);
}

// A bitmap-font label, autoreleased.
inline KXLabelBMFont* label(const char* text, const char* font, glint::Color3B colour) {
    KXLabelBMFont* l = KXLabelBMFont::create(text, font);
    l->setColor(colour);
    return l;
}

// "%d" of n, for the many number labels.
inline void setNumber(KXLabelBMFont* l, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    l->setString(text);
}

// Shows a label at `scale`, or smaller when it would be wider than maxWidth there: every number
// stays inside the field its plate leaves for it, however many digits it has.
inline void fitWidth(KXLabelBMFont* l, float maxWidth, float scale = 1.f) {
    const float w = l->contentSize().width;
    l->setScale(w > 0.f && w * scale > maxWidth ? maxWidth / w : scale);
}

// Lays a dark plate (the picture plateFrame, stretched) under a label of text that does not
// change, so that it reads over whatever lies beneath; the plate is the label's own child, so
// it moves, scales and fades with the label.
inline void putOnPlate(KXLabelBMFont* l, const char* plateFrame, glint::Vec2 margin) {
    glint::Node* inner = l->innerLabel();
    if (!inner) return;
    KXSprite* plate = picture(plateFrame);
    const glint::Size text = l->contentSize(), art = plate->contentSize();
    if (art.width <= 0.f || art.height <= 0.f) return;
    plate->setScaleX((text.width + 2 * margin.x) / art.width);
    plate->setScaleY((text.height + 2 * margin.y) / art.height);
    plate->setPosition(text.width * 0.5f, text.height * 0.5f);
    inner->setCascadeOpacityEnabled(true);
    inner->addChild(plate, -1);
}

// setNumber, then fitWidth.
inline void setNumber(KXLabelBMFont* l, int n, float maxWidth, float scale = 1.f) {
    setNumber(l, n);
    fitWidth(l, maxWidth, scale);
}

}  // namespace screen
