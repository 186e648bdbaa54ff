/*
 * Marks a menu with two layers of its own size, a frame behind and a text in front, which remove
 * themselves after 1.5 seconds. addLayout creates both, adds them to the menu at the lowest and
 * highest z-order and starts the same timed sequence on each. The drawing happens in the two init
 * methods, from the size and text stored by the constructors.
 */
#include "KXMenuLayoutBG.h"

#include <climits>

#include "glint/actions.h"
#include "glint/color_layer.h"
#include "glint/label_ttf.h"

namespace {

constexpr float kShowSeconds = 1.f;
constexpr float kFadeSeconds = 0.5f;

// Four bars of thickness t around a w x h box, starting `out` points outside its edges.
void addFrame(glint::Node* parent, glint::Size box, float out, float t, glint::Color4B colour) {
    // For a 100 x 40 box with out 8 and t 16, w is 116 and h is 56. The second bar starts at y =
    // 40 + 8 - 16 = 32 and ends at 48, eight points to each side of the edge.
    const float w = box.width + 2.f * out, h = box.height + 2.f * out;
    const glint::Rect bars[] = {{-out, -out, w, t},
                                {-out, box.height + out - t, w, t},
                                {-out, -out, t, h},
                                {box.width + out - t, -out, t, h}};
    for (const glint::Rect& r : bars) {
        glint::ColorLayer* bar = glint::ColorLayer::create(colour, r.size.width, r.size.height);
        bar->setPosition(r.origin);
        parent->addChild(bar);
    }
}

void fadeAndLeave(glint::Layer* layer) {
    layer->setCascadeOpacityEnabled(true);
    layer->runAction(glint::Sequence::create({glint::DelayTime::create(kShowSeconds),
                                              glint::FadeOut::create(kFadeSeconds),
                                              glint::RemoveSelf::create()}));
}

}  // namespace

void KXMenuLayoutBG::addLayout(KXMenu* menu, glint::Touch* touch) {
    if (!menu) return;
    const glint::Size size = menu->contentSize();
    KXMenuLayoutBG* back = create(size);
    KXMenuLayoutFG* front = KXMenuLayoutFG::create(size, kx_get_touch_counter(touch));
    // Both are checked before either is added, so the menu does not end up with half a marker.
    if (!back || !front) return;
    menu->addChild(back, INT_MIN);
    menu->addChild(front, INT_MAX);
    fadeAndLeave(back);
    fadeAndLeave(front);
}

bool KXMenuLayoutBG::init() {
    if (!glint::Layer::init()) return false;
    setContentSize(size_);
    addFrame(this, size_, 8.f, 16.f, glint::Color4B{0, 0, 0, 255});
    // Added second to lie over the black: blue spans 4 points to each side of an edge and black 8,
    // which leaves a black rim of 4 on both sides.
    addFrame(this, size_, 4.f, 8.f, glint::Color4B{0, 0, 255, 255});
    return true;
}

bool KXMenuLayoutFG::init() {
    if (!glint::Layer::init()) return false;
    setContentSize(size_);
    const glint::Point centre(size_.width * 0.5f, size_.height * 0.5f);
    // Four black copies two points off diagonally make the outline of the white one.
    const glint::Point offsets[] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}, {0, 0}};
    for (const glint::Point& offset : offsets) {
        glint::LabelTTF* label = glint::LabelTTF::create(text_, "Arial", 36.f);
        if (!label) continue;
        // The zero offset is last in the list, so the white copy is added after the black ones and
        // lies on top.
        const bool white = offset == glint::Point(0, 0);
        label->setColor(white ? glint::Color3B{255, 255, 255} : glint::Color3B{0, 0, 0});
        label->setPosition(centre + offset);
        addChild(label);
    }
    return true;
}
