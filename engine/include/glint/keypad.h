// Glint keypad: the back key (Escape/Backspace on the desktop, the system back button on a
// phone) and the menu key, delivered to the layers that ask for them.
//
// Depends on: ref.h.
//
// Design decisions:
// - Every registered delegate receives the key, in the order they registered; a layer registers
//   while it runs with its keypad enabled, so only the scenes on screen hear the key.
// - Delegates may be added or removed from inside the callback: a removed one hears nothing
//   more, an added one joins from the next key.
// - Engine objects are retained while registered.
#pragma once

#include <cstddef>
#include <vector>

#include "glint/ref.h"

namespace glint {

// Receives the back and menu keys.
class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Routes the back and menu keys to delegates.
class KeypadDispatcher {
  public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Registers a delegate; a second registration is ignored.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    // Unregisters and releases everybody.
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    // Delivers the back key; returns how many delegates received it.
    size_t dispatchBack();
    // Delivers the menu key; returns how many delegates received it.
    size_t dispatchMenu();

  private:
    struct Entry {
        KeypadDelegate* delegate;
        Ref* owner;
        bool dead;
    };
    size_t dispatch(bool back);
    void compact();

    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace glint
