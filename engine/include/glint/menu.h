// Glint menus: buttons as nodes (MenuItem, MenuItemSprite) and the layer that gives them touches
// (Menu).
//
// Depends on: layer.h, node.h, touch_dispatcher.h.
//
// Design decisions:
// - A Menu is a targeted, swallowing touch delegate at kDefaultPriority (-128, ahead of
//   ordinary layers). A touch that goes down on an enabled, visible item is claimed; the item
//   under the finger is shown selected while it moves; lifting the finger on an item activates
//   it, lifting it elsewhere or a cancel activates nothing.
// - Items are the menu's direct children; the topmost one in draw order wins a touch. A touch
//   is not claimed while the menu or any ancestor is hidden, or the menu is disabled.
// - Callbacks run with the item and the menu retained, so a callback may remove either (or
//   replace the scene). The callback itself is shared with the press that runs it, so it may
//   replace itself, and a press copies nothing (pressing allocates nothing).
// - An item is hit only inside its content box as it shows on the screen: an item of no size,
//   or one that a scale of 0 (its own or an ancestor's) shrinks to nothing, is hit nowhere.
// - The touch steps are public virtuals so a subclass can wrap them (a press that turns into a
//   scroll calls touchCancelled itself).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "glint/layer.h"
#include "glint/node.h"

namespace glint {

// A node that can be pressed.
class MenuItem : public Node {
  public:
    // What a press calls.
    using Callback = std::function<void(MenuItem*)>;

    // An item of no size with a callback (autoreleased).
    static MenuItem* create(Callback callback);

    explicit MenuItem(Callback callback = {});

    // Presses the item: calls the callback when enabled.
    virtual void activate();
    // The finger is on the item.
    virtual void selected() { selected_ = true; }
    // The finger left the item.
    virtual void unselected() { selected_ = false; }
    // Whether the finger is on it.
    bool isSelected() const { return selected_; }
    // Enables or disables presses.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback);
    // Whether a world point lies on the item (its content box).
    virtual bool hits(Point world) const;

  private:
    std::shared_ptr<const Callback> callback_;  // null: none
    bool selected_ = false;
    bool enabled_ = true;
};

// An item showing one of three nodes: normal, selected (finger on it) and disabled.
class MenuItemSprite : public MenuItem {
  public:
    // An item with the given images (selected and disabled may be null: normal is shown) and
    // callback (autoreleased); null without a normal image.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);

    MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init() override;

    Node* normalImage() const { return normal_; }
    // The image shown while pressed.
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    // Replaces an image (the item's size follows the normal one).
    void setNormalImage(Node* image);
    // Replaces the pressed image.
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replace(Node*& slot, Node* image, int z);
    void showState();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
    RefPtr<Node> pendingNormal_, pendingSelected_, pendingDisabled_;
};

// The layer that routes touches to its items.
class Menu : public Layer {
  public:
    // Touch priority of menus.
    static constexpr int kDefaultPriority = -128;

    // A menu holding `items` (autoreleased).
    static Menu* create(std::initializer_list<MenuItem*> items = {});

    Menu();
    bool init() override;

    // Enables or disables the whole menu.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under the claimed finger, or null.
    MenuItem* trackedItem() const { return tracked_.get(); }
    // The topmost enabled, visible item under `touch`, or null.
    MenuItem* itemForTouch(const Touch* touch) const;

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

  private:
    RefPtr<MenuItem> tracked_;
    bool tracking_ = false;  // a finger is claimed (it may be off every item now)
    bool enabled_ = true;
};

}  // namespace glint
