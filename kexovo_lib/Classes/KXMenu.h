// KXMenu: the game's button. An engine menu holding one KXMenuItemSprite that calls a member
// function of a target with the menu when it is clicked.
//
// Depends on: the engine's menu and sprites; the sheet registry (buttons made from frame names
// load their sheet and, for layout frames, take their designed place); KXScrollView.
//
// On top of the engine menu:
// - Creation from frame names: a name ending in the digit 1 is a layout frame ("p14-05.png1")
//   and the button goes to its designed position kx_pos(kx_point_of(name)); any other name puts
//   it at the centre of the pos area. A frame no sheet delivers is a fatal configuration error
//   (message, then the director ends); the button is still made, empty, so callers go on.
// - One finger at a time: a second finger on a pressed button is ignored.
// - Inside a KXScrollView: a press that starts outside the view's window is not taken, and a
//   finger that moves more than 30 points from where it went down turns the press into a
//   scroll (no click).
// - The newest-scene guard: clicks on buttons of a scene other than the newest one (the scene
//   stack records it at every change) are ignored, so a button of an outgoing scene cannot
//   fire during a transition.
//
// Selectors are member functions (target)(KXMenu*); callers pass
// menu_new_selector(file, line, name, kxmenu_selector(Page::onButton)) as the selector.
#pragma once

#include "glint/menu.h"
#include "glint/scene.h"
#include "glint/sprite.h"

class KXMenu;
class KXScrollView;

// A click handler: a member function of the target taking the menu.
typedef void (glint::Ref::*SEL_KXMenuHandler)(KXMenu*);
#define kxmenu_selector(_SELECTOR) static_cast<SEL_KXMenuHandler>(&_SELECTOR)

// Records the selector (with its informative name and source position) for the next
// KXMenu::create, and returns it.
SEL_KXMenuHandler menu_new_selector(const char* file, int line, const char* name,
                                    SEL_KXMenuHandler selector);

// The item of a KXMenu; its activation honours the newest-scene guard.
class KXMenuItemSprite : public glint::MenuItemSprite {
  public:
    // What an item calls: a member function of the target taking the item.
    typedef void (glint::Ref::*Handler)(glint::Ref*);

    // An item showing the three images that calls (target->*selector)(item) (autoreleased).
    static KXMenuItemSprite* create(glint::Node* normal, glint::Node* selected,
                                    glint::Node* disabled, glint::Ref* target, Handler selector);
    KXMenuItemSprite(glint::Node* normal, glint::Node* selected, glint::Node* disabled,
                     Callback callback);

    // Ignored unless the item's scene is the newest one (or none is recorded yet, in which case
    // its scene becomes the newest).
    void activate() override;
};

class KXMenu : public glint::Menu {
  public:
    // A touch that moves farther than this from where it went down inside a scroll view stops
    // being a press.
    static constexpr float kScrollCancelDistance = 30.f;
    // How far the pressed image of a one-frame button is moved.
    static constexpr glint::Point kPressedShift{4.f, -4.f};

    // An image button from frame names (selected and disabled may be null: the normal frame);
    // plist null or empty: the sheet the frame directory names (autoreleased).
    static KXMenu* create(const char* plist, const char* normal, const char* selected,
                          const char* disabled, glint::Ref* target, SEL_KXMenuHandler selector);
    // An image button with one frame; the pressed image is shifted by (4, -4) (autoreleased).
    static KXMenu* create(const char* plist, const char* name, glint::Ref* target,
                          SEL_KXMenuHandler selector);
    // A text button: GBK text in a system font (size in points), tinted with colour, the pressed
    // image shifted by (4, -4), at the centre of the pos area (autoreleased). A null text counts
    // as empty.
    static KXMenu* create(const char* text, const char* font, float size, glint::Ref* target,
                          SEL_KXMenuHandler selector, glint::Color3B colour);

    KXMenu();
    ~KXMenu() override;

    // Touch priority (default -128); changed at once while the menu runs.
    void setKXMenuPriority(int priority);
    int getKXMenuPriority() const { return touchPriority(); }
    // Whether an ancestor is a KXScrollView; looked up once, on the first call.
    bool isInScrollView();
    // That scroll view, or null.
    KXScrollView* getScrollView();

    // The item, or null.
    glint::MenuItemSprite* getMenuItemSprite() const;
    // The item's images, when they are sprites.
    glint::Sprite* getNormalSprite() const;
    glint::Sprite* getSelectedSprite() const;
    glint::Sprite* getDisabledSprite() const;

    // The item's callback: calls the target's selector with this menu.
    void onClick(glint::Ref* sender);
    glint::Action* runAction(glint::Action* action) override;

    // Informative only: where the selector was named.
    const char* getSelectorName() const { return selectorName_; }
    const char* getSourceFile() const { return sourceFile_; }
    int getSourceLine() const { return sourceLine_; }
    bool isTracking() const { return tracking_; }
    // Does nothing in this system.
    void _assignFileLineFromStack(int) {}

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool touchBegan(glint::Touch* touch, glint::Event* event) override;
    void touchMoved(glint::Touch* touch, glint::Event* event) override;
    void touchEnded(glint::Touch* touch, glint::Event* event) override;
    void touchCancelled(glint::Touch* touch, glint::Event* event) override;

  protected:
    // Takes item as the only child, sizes the menu to it, adopts the pending selector record
    // and places the menu (at the frame's designed place when layoutName ends in the digit 1).
    void setUp(KXMenuItemSprite* item, glint::Ref* target, const char* layoutName);

  private:
    bool scrollViewKnown_ = false;
    bool inScrollView_ = false;
    KXScrollView* scrollView_ = nullptr;  // an ancestor, so never outlives the menu
    bool tracking_ = false;
    int trackedTouchId_ = 0;
    glint::Point touchBeganLocation_;
    glint::Ref* target_ = nullptr;
    SEL_KXMenuHandler selector_ = nullptr;
    const char* selectorName_ = nullptr;
    const char* sourceFile_ = nullptr;
    int sourceLine_ = 0;
};

// Do nothing in this system.
void kx_disable_kxmenu_check_once();
void assignFileLineFromStack(KXMenu* menu, int depth);

// ---------------------------------------------------------------------------------------------
// Newest-scene guard

// Records the scene whose buttons may fire; the scene stack calls it after every change.
void kx_setNewestSceneForMenu(glint::Scene* scene);
// The recorded scene (compare only: it may be gone), or null before the first change.
glint::Scene* kx_getNewestSceneForMenu();

// ---------------------------------------------------------------------------------------------
// Touch counter

// Advances the counter (10 ... 99, then 10 again) and returns it as text (a static buffer).
const char* kx_get_touch_counter(glint::Touch* touch);
