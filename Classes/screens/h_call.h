// h_call: calls delayed by a number of frames, keyed by the button that triggers them.
//
// The map keeps one entry per open level button: tapping the current level arms its entry, which
// calls the map back on the 5th frame (the level picture blinks) and on the 45th (the level-start
// panel opens). An entry armed once runs to its end before it can be armed again, so a second
// tap meanwhile does nothing.
//
// Entries hold plain pointers to the screen's own nodes: the h_call is a child of that screen and
// goes with it, and it never touches the nodes outside updata().
#pragma once

#include "glint/layer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace glint {
class Node;
}

// One delayed call.
class call_type {
  public:
    virtual ~call_type() = default;
    // Arms the entry; false when it runs already or lacks its key, receiver or first call.
    virtual bool beginUp() = 0;
    // Disarms it.
    virtual void endUp() = 0;
    // One frame.
    virtual void updata() = 0;
    // The node that triggers it.
    virtual glint::Node* keyNode() const = 0;
};

// Calls (receiver->*fn1)(node1) on the delay1-th frame after arming and (receiver->*fn2)(node2)
// on the delay2-th.
template <class R, class N1, class N2>
class call_fun : public call_type {
  public:
    using Fn1 = void (R::*)(N1*);
    using Fn2 = void (R::*)(N2*);

    call_fun(glint::Node* key, R* receiver, N1* node1, N2* node2, Fn1 fn1, Fn2 fn2, int delay1,
             int delay2)
        : key_(key),
          receiver_(receiver),
          node1_(node1),
          node2_(node2),
          fn1_(fn1),
          fn2_(fn2),
          delay1_(delay1),
          delay2_(delay2) {}

    bool beginUp() override {
        if (running_ || !key_ || !receiver_ || !fn1_) return false;
        count1_ = delay1_ + 1;
        count2_ = delay2_ + 1;
        running_ = 1;
        return true;
    }
    void endUp() override { running_ = 0; }
    void updata() override {
        if (!running_) return;
        if (count1_ > 0) {
            if (count1_-- == 2) (receiver_->*fn1_)(node1_);
        }
        if (count2_ > 0) {
            if (count2_-- == 2 && fn2_) (receiver_->*fn2_)(node2_);
        }
        if (count1_ == 0 && count2_ == 0) running_ = 0;
    }
    glint::Node* keyNode() const override { return key_; }

    bool isRunning() const { return running_ != 0; }

  private:
    glint::Node* key_;
    R* receiver_;
    N1* node1_;
    N2* node2_;
    Fn1 fn1_;
    Fn2 fn2_;
    int delay1_, delay2_;
    int count1_ = 0, count2_ = 0;
    uint8_t running_ = 0;
};

// The list of delayed calls of a screen, run every frame.
class h_call : public glint::Layer {
  public:
    static h_call* create();
    bool init() override;

    // Takes entry over; refused (and deleted) without a key or with a key already present.
    bool addCall(call_type* entry);
    // Arms the entry of node; false when node has none or it would not arm.
    bool call(glint::Node* node);
    // One frame of every entry, in the order they were added.
    void hupdate(float dt);

    // Set by the screen while an armed call runs towards its end.
    uint8_t busy = 0;

  private:
    std::vector<std::unique_ptr<call_type>> calls_;
    std::map<glint::Node*, call_type*> byKey_;
};
