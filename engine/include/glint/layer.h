// Glint layer: a full-screen node that can take touches and the back key.
//
// Depends on: node.h, touch_dispatcher.h, keypad.h.
//
// Design decisions:
// - A layer registers with the dispatchers only while it runs (onEnter/onExit), so layers of
//   covered scenes hear nothing and a removed layer is never called again.
// - Touch mode AllAtOnce registers a standard delegate; OneByOne a targeted delegate with the
//   layer's priority and swallowing. Override registerWithTouchDispatcher() for other
//   registrations; unregistering always removes whatever the layer registered.
// - A layer registers itself before its children enter, so with equal priorities a parent
//   layer hears a touch before the layers inside it.
// - Like scenes, layers fill the design size and their position places the bottom-left corner.
#pragma once

#include "glint/keypad.h"
#include "glint/node.h"
#include "glint/touch_dispatcher.h"

namespace glint {

// How a layer takes touches.
enum class TouchMode {
    AllAtOnce,  // standard delegate: every touch of every event
    OneByOne,   // targeted delegate: claim single touches
};

// A node that can receive touches and keys.
class Layer : public Node,
              public TargetedTouchDelegate,
              public StandardTouchDelegate,
              public KeypadDelegate {
  public:
    // A new layer the size of the design canvas (autoreleased).
    static Layer* create();

    Layer();
    bool init() override;

    // Takes touches while running (true) or not.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Chooses standard or targeted delivery.
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return touchMode_; }
    // Priority with the dispatcher (lower hears first).
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    // Whether claimed touches are hidden from later delegates (targeted mode; default true).
    void setSwallowsTouches(bool swallows);
    bool swallowsTouches() const { return swallows_; }
    // Registers with the touch dispatcher according to mode and priority.
    virtual void registerWithTouchDispatcher();
    // Removes every touch registration of this layer.
    void unregisterFromTouchDispatcher();

    // Receives the back and menu keys while running (true) or not.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

    // A touch went down (targeted mode); the base claims nothing.
    bool touchBegan(Touch* touch, Event* event) override;

  private:
    void reregister();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallows_ = true;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
};

}  // namespace glint
