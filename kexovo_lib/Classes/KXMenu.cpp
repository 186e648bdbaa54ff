#include "KXMenu.h"

#include <cstdio>
#include <cstring>

#include "KXPositionsOfPlist.h"
#include "KXScrollView.h"
#include "glint/director.h"
#include "glint/label_ttf.h"
#include "glint/touch.h"
#include "kx_fatal.h"
#include "kx_geometry.h"
#include "kx_init.h"
#include "kx_text.h"

namespace {

#define KX_GBK_NO_FRAME                                                                          \
    "\xb0\xb4\xc5\xa5\xb3\xf5\xca\xbc\xbb\xaf\xca\xb1\xb3\xf6\xb4\xed\xa3\xacnormal\xcd\xbc\xcf" \
    "\xf1"                                                                                       \
    "\xd5\xd2\xb2\xbb\xb5\xbd: %s\xa1\xa3"  // 按钮初始化时出错，normal图像找不到: %s。

// What menu_new_selector hands to the next KXMenu::create.
struct PendingSelector {
    // The name and file pointers are passed on to the menu without copying the text, so they must
    // stay valid as long as the menu, as string literals do.
    const char* name = nullptr;
    SEL_KXMenuHandler selector = nullptr;
    const char* file = nullptr;
    int line = 0;
};

// There is a single slot, so a second menu_new_selector before the next create replaces the first
// record.
PendingSelector g_pending;

// Held weakly: it is only ever compared with the scene a clicked button lives in.
glint::Scene* g_newestScene = nullptr;
// Starts at 9 because the counter is advanced before it is printed: the first text is "10", and
// every text has two digits.
int g_touchCounter = 9;

// A sprite of the frame called name, or (after the fatal message) an empty one. A name asked
// for again (a state that shares the normal frame) is neither looked up nor reported twice.
glint::Sprite* spriteOfFrame(const char* plist, const char* name, const char* sameAs,
                             glint::Sprite* sameSprite) {
    if (sameSprite && name && sameAs && std::strcmp(name, sameAs) == 0) {
        glint::SpriteFrame* frame = sameSprite->frame();
        return frame ? glint::Sprite::createWithFrame(frame) : glint::Sprite::create();
    }
    glint::SpriteFrame* frame = __kx_frame_for_png(plist, name);
    if (!frame) {
        __kx_fatal_gbk(
            "A button could not be made: its picture %s is in no loaded sprite sheet (is the asset "
            "pack there?).",
            KX_GBK_NO_FRAME, name ? name : "");
        return glint::Sprite::create();
    }
    return glint::Sprite::createWithFrame(frame);
}

// The length test comes first, so a null or empty name is simply not a layout name and name[n - 1]
// is never read before the start of the text.
bool isLayoutName(const char* name) {
    const size_t n = name ? std::strlen(name) : 0;
    return n > 0 && name[n - 1] == '1';
}

}  // namespace

SEL_KXMenuHandler menu_new_selector(const char* file, int line, const char* name,
                                    SEL_KXMenuHandler selector) {
    // Written as an argument of create, this call is evaluated before create's body runs, so the
    // record is ready when setUp reads it.
    g_pending = PendingSelector{name, selector, file, line};
    return selector;
}

// ---------------------------------------------------------------------------------------------
// KXMenuItemSprite

KXMenuItemSprite* KXMenuItemSprite::create(glint::Node* normal, glint::Node* selected,
                                           glint::Node* disabled, glint::Ref* target,
                                           Handler selector) {
    if (!normal) return nullptr;
    Callback callback;
    // The target is the menu that owns the item, so it outlives every call.
    if (target && selector)
        callback = [target, selector](glint::MenuItem* item) { (target->*selector)(item); };
    return glint::createNode<KXMenuItemSprite>(normal, selected, disabled, std::move(callback));
}

KXMenuItemSprite::KXMenuItemSprite(glint::Node* normal, glint::Node* selected,
                                   glint::Node* disabled, Callback callback)
    : glint::MenuItemSprite(normal, selected, disabled, std::move(callback)) {}

void KXMenuItemSprite::activate() {
    glint::Node* scene = root();
    // Only the addresses are compared, so a recorded scene that is already gone does no harm here.
    // While none is recorded the click goes through, and the button's root is recorded if it is a
    // scene; with any other root the record stays null and the guard stays open.
    if (g_newestScene && scene != g_newestScene) return;
    if (!g_newestScene) kx_setNewestSceneForMenu(dynamic_cast<glint::Scene*>(scene));
    glint::MenuItemSprite::activate();
}

// ---------------------------------------------------------------------------------------------
// KXMenu

KXMenu* KXMenu::create(const char* plist, const char* normal, const char* selected,
                       const char* disabled, glint::Ref* target, SEL_KXMenuHandler selector) {
    (void)selector;  // the pending record carries it (callers pass menu_new_selector(...) here)
    // The missing states take the normal name itself, so spriteOfFrame finds the names equal and
    // reuses the first sprite's frame.
    if (!selected) selected = normal;
    if (!disabled) disabled = normal;
    // The menu comes before its item because the item's callback needs it as the target.
    KXMenu* menu = glint::createNode<KXMenu>();
    if (!menu) return nullptr;
    glint::Sprite* normalSprite = spriteOfFrame(plist, normal, nullptr, nullptr);
    glint::Sprite* selectedSprite = spriteOfFrame(plist, selected, normal, normalSprite);
    glint::Sprite* disabledSprite = spriteOfFrame(plist, disabled, normal, normalSprite);
    // The cast turns a KXMenu member function into a glint::Ref one, which is valid only because
    // the target passed with it is a KXMenu.
    KXMenuItemSprite* item =
        KXMenuItemSprite::create(normalSprite, selectedSprite, disabledSprite, menu,
                                 static_cast<KXMenuItemSprite::Handler>(&KXMenu::onClick));
    menu->setUp(item, target, normal);
    return menu;
}

KXMenu* KXMenu::create(const char* plist, const char* name, glint::Ref* target,
                       SEL_KXMenuHandler selector) {
    KXMenu* menu = create(plist, name, nullptr, nullptr, target, selector);
    // Each state has its own sprite even when the frame is shared, so this moves the pressed
    // picture and leaves the normal one in place.
    if (menu && menu->getSelectedSprite()) menu->getSelectedSprite()->setPosition(kPressedShift);
    return menu;
}

KXMenu* KXMenu::create(const char* text, const char* font, float size, glint::Ref* target,
                       SEL_KXMenuHandler selector, glint::Color3B colour) {
    (void)selector;  // the pending record carries it
    KXMenu* menu = glint::createNode<KXMenu>();
    if (!menu) return nullptr;
    const std::string utf8 = kx_gbk_to_utf8(text ? text : "");
    glint::LabelTTF* label = glint::LabelTTF::create(utf8, font ? font : "", size);
    // Three sprites share the label's picture; a text that cannot be drawn leaves them empty.
    glint::Sprite* images[3];
    for (glint::Sprite*& image : images) {
        image = label ? glint::Sprite::createWithTexture(label->texture(), label->textureRect())
                      : glint::Sprite::create();
        image->setColor(colour);
    }
    KXMenuItemSprite* item =
        KXMenuItemSprite::create(images[0], images[1], images[2], menu,
                                 static_cast<KXMenuItemSprite::Handler>(&KXMenu::onClick));
    // A text button has no frame name, and the null layout name sends it to the centre.
    menu->setUp(item, target, nullptr);
    if (menu->getSelectedSprite()) menu->getSelectedSprite()->setPosition(kPressedShift);
    return menu;
}

KXMenu::KXMenu() {
    // create makes the menu before it looks up frames or converts text, so kx_init has been called
    // by then.
    kx_init();
    setTouchPriority(kDefaultPriority);
}

KXMenu::~KXMenu() = default;

void KXMenu::setUp(KXMenuItemSprite* item, glint::Ref* target, const char* layoutName) {
    // A plain pointer that does not keep the target alive; the target must exist for as long as
    // the button can be clicked.
    target_ = target;
    selector_ = g_pending.selector;
    selectorName_ = g_pending.name;
    sourceFile_ = g_pending.file;
    sourceLine_ = g_pending.line;
    // Clearing the selector uses up the record: a later create without its own menu_new_selector
    // gets a null handler, and its clicks do nothing, instead of calling this button's handler.
    g_pending.selector = nullptr;
    if (item) {
        addChild(item);
        // The menu takes the item's size and the item goes to the middle of it: 120 by 40 puts it
        // at (60, 20).
        const glint::Size size = item->contentSize();
        setContentSize(size);
        item->setPosition(glint::Point(size.width * 0.5f, size.height * 0.5f));
    }
    setPositionRelativeToAnchor(true);
    // The ancestor search is left for later, since create has not yet given the menu a parent.
    scrollViewKnown_ = false;
    inScrollView_ = false;
    scrollView_ = nullptr;
    setPosition(isLayoutName(layoutName) ? kx_pos(kx_point_of(layoutName)) : kx_pos_mm(0, 0));
}

void KXMenu::setKXMenuPriority(int priority) { setTouchPriority(priority); }

void KXMenu::registerWithTouchDispatcher() {
    glint::Director::instance().touchDispatcher().addTargetedDelegate(this, touchPriority(), true);
}

void KXMenu::onExit() {
    // The dispatcher forgets a delegate's touches when it leaves the stage, so the end of a
    // press in progress never comes: without this the button would refuse every later touch.
    tracking_ = false;
    glint::Menu::onExit();
}

// The first answer is kept, a negative one included, so the first call belongs after the button
// has been placed in its final tree. The walk goes upwards and stops at the nearest scroll view.
bool KXMenu::isInScrollView() {
    if (!scrollViewKnown_) {
        scrollViewKnown_ = true;
        for (glint::Node* n = parent(); n; n = n->parent()) {
            if (auto* view = dynamic_cast<KXScrollView*>(n)) {
                scrollView_ = view;
                inScrollView_ = true;
                break;
            }
        }
    }
    return inScrollView_;
}

KXScrollView* KXMenu::getScrollView() { return isInScrollView() ? scrollView_ : nullptr; }

glint::MenuItemSprite* KXMenu::getMenuItemSprite() const {
    for (glint::Node* child : children())
        if (auto* item = dynamic_cast<glint::MenuItemSprite*>(child)) return item;
    return nullptr;
}

glint::Sprite* KXMenu::getNormalSprite() const {
    glint::MenuItemSprite* item = getMenuItemSprite();
    // The cast gives null for an image that is not a sprite, so callers must test the result even
    // when the item exists.
    return item ? dynamic_cast<glint::Sprite*>(item->normalImage()) : nullptr;
}

glint::Sprite* KXMenu::getSelectedSprite() const {
    glint::MenuItemSprite* item = getMenuItemSprite();
    return item ? dynamic_cast<glint::Sprite*>(item->selectedImage()) : nullptr;
}

glint::Sprite* KXMenu::getDisabledSprite() const {
    glint::MenuItemSprite* item = getMenuItemSprite();
    return item ? dynamic_cast<glint::Sprite*>(item->disabledImage()) : nullptr;
}

void KXMenu::onClick(glint::Ref*) {
    if (target_ && selector_) (target_->*selector_)(this);
}

glint::Action* KXMenu::runAction(glint::Action* action) {
    // The checked path: a null action is refused before it reaches the engine.
    if (!action) return nullptr;
    return glint::Menu::runAction(action);
}

bool KXMenu::touchBegan(glint::Touch* touch, glint::Event* event) {
    // Only where the view shows its content: the view's own window, which allows for an anchor
    // that counts (its position alone would move the window off what is drawn).
    if (isInScrollView() && !scrollView_->windowRect().contains(touch->location())) return false;
    // A second finger is refused before the engine menu hears of it, so the press in progress is
    // not disturbed.
    if (tracking_) return false;
    if (!glint::Menu::touchBegan(touch, event)) {
        tracking_ = false;
        return false;
    }
    tracking_ = true;
    trackedTouchId_ = touch->id();
    touchBeganLocation_ = touch->location();
    return true;
}

void KXMenu::touchMoved(glint::Touch* touch, glint::Event* event) {
    if (!tracking_ || touch->id() != trackedTouchId_) return;
    if (isInScrollView()) {
        const glint::Point d = touch->location() - touchBeganLocation_;
        const float limit = kScrollCancelDistance;
        // Each axis is tested by itself and the limit is exclusive: a move of (30, 30) is still a
        // press, though about 42 points long, while (31, 0) cancels it.
        if (d.x > limit || d.x < -limit || d.y > limit || d.y < -limit) {
            // With tracking_ off, the later end of this touch is dropped in touchEnded, so no
            // click follows the scroll.
            tracking_ = false;
            glint::Menu::touchCancelled(touch, event);
            return;
        }
    }
    glint::Menu::touchMoved(touch, event);
}

void KXMenu::touchEnded(glint::Touch* touch, glint::Event* event) {
    if (!tracking_) return;
    glint::RefPtr<KXMenu> keep(this);  // the click may remove the button
    glint::Menu::touchEnded(touch, event);
    // Runs after the click handler, so these members are readable only because keep still holds
    // the menu.
    if (touch->id() == trackedTouchId_) tracking_ = false;
}

void KXMenu::touchCancelled(glint::Touch* touch, glint::Event* event) {
    // A press already turned into a scroll has had its cancel passed on, and this stops a second
    // one.
    if (!tracking_) return;
    glint::Menu::touchCancelled(touch, event);
    if (touch->id() == trackedTouchId_) tracking_ = false;
}

void kx_disable_kxmenu_check_once() {}

void assignFileLineFromStack(KXMenu*, int) {}

// ---------------------------------------------------------------------------------------------
// Newest-scene guard and touch counter

void kx_setNewestSceneForMenu(glint::Scene* scene) { g_newestScene = scene; }

glint::Scene* kx_getNewestSceneForMenu() { return g_newestScene; }

const char* kx_get_touch_counter(glint::Touch*) {
    static char text[16];
    // After 99 the increment gives 100, which becomes 10. The next call overwrites the text
    // returned by this one, so a caller that keeps it must copy it.
    if (++g_touchCounter >= 100) g_touchCounter = 10;
    std::snprintf(text, sizeof text, "%d", g_touchCounter);
    return text;
}
