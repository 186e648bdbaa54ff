/*
 * Turns one finger's touch into a highlighted menu item and, on release, a call of that item's
 * callback. Menu looks up the front item under the finger, holds it in tracked_ and moves the
 * selection along as the finger slides. tracking_ marks the whole gesture, so it stays true while
 * tracked_ is null because the finger is between items. MenuItemSprite follows the same selected
 * and enabled flags by showing one of up to three child images.
 */
#include "glint/menu.h"

#include "glint/log.h"
#include "glint/touch.h"

namespace glint {

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem* MenuItem::create(Callback callback) { return createNode<MenuItem>(std::move(callback)); }

MenuItem::MenuItem(Callback callback) {
    setAnchorPoint(Point(0.5f, 0.5f));
    setCallback(std::move(callback));
}

void MenuItem::setCallback(Callback callback) {
    // An empty function becomes a null pointer, so activate() needs just one pointer test.
    callback_ = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu and so drop the last other reference to it.
    RefPtr<MenuItem> keep(this);
    const std::shared_ptr<const Callback> cb = callback_;  // the callback may replace itself
    (*cb)(this);
}

bool MenuItem::hits(Point world) const {
    const Size size = contentSize();
    if (!(size.width > 0.f && size.height > 0.f)) return false;
    // A singular transform has no inverse: the item covers no area on the screen.
    const AffineTransform toWorld = nodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    // The point is taken into the item's own space, so a rotated or scaled item is still tested
    // against its plain rectangle.
    return Rect(Point(), size).contains(toWorld.inverse().apply(world));
}

// ---------------------------------------------------------------------------------------------
// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    if (!normal) {
        logError("MenuItemSprite::create: no normal image");
        return nullptr;
    }
    return createNode<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

MenuItemSprite::MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback)
    : MenuItem(std::move(callback)),
      pendingNormal_(normal),
      pendingSelected_(selected),
      pendingDisabled_(disabled) {}

bool MenuItemSprite::init() {
    // The pending pointers own the images until they become children here, and are cleared once
    // the child list holds them. A normal image that already has a parent is refused by replace(),
    // which makes init() return false.
    setNormalImage(pendingNormal_.get());
    setSelectedImage(pendingSelected_.get());
    setDisabledImage(pendingDisabled_.get());
    pendingNormal_ = pendingSelected_ = pendingDisabled_ = nullptr;
    return normal_ != nullptr;
}

// The old image leaves, with its actions and callbacks stopped, before the new one is checked, so
// a refused image leaves the slot null. One node cannot fill two slots: the second call finds it
// already has a parent.
void MenuItemSprite::replace(Node*& slot, Node* image, int z) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = nullptr;
    if (!image) return;
    if (image->parent()) {
        logError("MenuItemSprite: image %p already has a parent", static_cast<void*>(image));
        return;
    }
    image->setAnchorPoint(Point());
    image->setPosition(Point());
    addChild(image, z);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image, 0);
    // The normal image alone sets the size that hits() tests; a larger selected image does not
    // widen the touch area.
    if (normal_) setContentSize(normal_->contentSize());
    showState();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selectedImage_, image, 1);
    showState();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image, 2);
    showState();
}

void MenuItemSprite::showState() {
    // One image at a time; a missing selected or disabled image falls back to the normal one.
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* n : {normal_, selectedImage_, disabled_}) {
        if (n) n->setVisible(n == shown);
    }
}

void MenuItemSprite::selected() {
    // The base call goes first because showState() reads the flag it changes.
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

// ---------------------------------------------------------------------------------------------
// Menu

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = createNode<Menu>();
    if (!menu) return nullptr;
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultPriority);
    setSwallowsTouches(true);
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    const auto& kids = children();
    // children() is in draw order, so walking it backwards finds the item drawn in front where two
    // overlap.
    for (size_t i = kids.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[i]);
        if (item && item->isVisible() && item->isEnabled() && item->hits(touch->location())) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !isRunning()) return false;  // one finger at a time
    // A hidden ancestor hides the menu too, though the menu's own flag may still say visible.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracked_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

// Sliding off an item deselects it but keeps the gesture, so sliding back, or onto another item,
// selects again.
void Menu::touchMoved(Touch* touch, Event*) {
    MenuItem* now = itemForTouch(touch);
    if (now == tracked_.get()) return;
    if (tracked_) tracked_->unselected();
    tracked_ = now;
    if (now) now->selected();
}

void Menu::touchEnded(Touch*, Event*) {
    // The gesture state is cleared before the callback runs, since the callback may remove or
    // reuse this menu. After sliding off the items there is nothing to activate.
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_ = nullptr;
    tracking_ = false;
    if (!item) return;
    RefPtr<Menu> keep(this);
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch*, Event*) {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    tracking_ = false;
}

void Menu::onExit() {
    // Leaving the scene in the middle of a touch must not leave an item highlighted for its next
    // appearance.
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    tracking_ = false;
    Layer::onExit();
}

}  // namespace glint
