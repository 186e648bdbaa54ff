// Glint instant actions: visibility, placement, self-removal and call-backs.
//
// Depends on: action.h, geometry.h.
//
// Design decisions:
// - Instant actions happen in the step that reaches them; in a sequence after an interval
//   action they happen in the frame that interval ends.
// - Call-backs are std::function. The ...WithTarget helpers retain the object whose method is
//   called until the action dies, so a call-back never reaches a destroyed object.
// - RemoveSelf removes the node from its parent with cleanup by default, which stops the rest
//   of the node's actions (the sequence it sits in included).
#pragma once

#include <functional>
#include <type_traits>

#include "glint/action.h"
#include "glint/geometry.h"
#include "glint/ref.h"

namespace glint {

// Makes the node visible.
class Show : public InstantAction {
  public:
    // (autoreleased)
    static Show* create();
    Show* clone() const override;

  protected:
    void execute() override;
};

// Makes the node invisible.
class Hide : public InstantAction {
  public:
    // (autoreleased)
    static Hide* create();
    Hide* clone() const override;

  protected:
    void execute() override;
};

// Flips the node's visibility.
class ToggleVisibility : public InstantAction {
  public:
    // (autoreleased)
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;

  protected:
    void execute() override;
};

// Puts the node at a position.
class Place : public InstantAction {
  public:
    // Moves the node to `position` at once (autoreleased).
    static Place* create(Point position);
    explicit Place(Point position) : position_(position) {}
    Place* clone() const override;

  protected:
    void execute() override;

  private:
    Point position_;
};

// Removes the node from its parent.
class RemoveSelf : public InstantAction {
  public:
    // Removes the node, with cleanup unless told otherwise (autoreleased).
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    RemoveSelf* clone() const override;

  protected:
    void execute() override;

  private:
    bool cleanup_;
};

// Calls a function.
class Call : public InstantAction {
  public:
    // Calls `fn` (autoreleased).
    static Call* create(std::function<void()> fn);
    // Calls `method` of `object`, keeping the object alive (autoreleased).
    template <class T>
    static Call* create(T* object, void (T::*method)()) {
        static_assert(std::is_base_of_v<Ref, T>, "the object must be an engine object");
        Call* c = create([object, method] { (object->*method)(); });
        c->keep_ = object;
        return c;
    }
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    Call* clone() const override;

  protected:
    void execute() override;

  private:
    std::function<void()> fn_;
    RefPtr<Ref> keep_;
};

// Calls a function with the node the action runs on.
class CallWithNode : public InstantAction {
  public:
    // Calls `fn(node)` (autoreleased).
    static CallWithNode* create(std::function<void(Node*)> fn);
    // Calls `method(node)` of `object`, keeping the object alive (autoreleased).
    template <class T, class N>
    static CallWithNode* create(T* object, void (T::*method)(N*)) {
        static_assert(std::is_base_of_v<Ref, T>, "the object must be an engine object");
        CallWithNode* c =
            create([object, method](Node* n) { (object->*method)(static_cast<N*>(n)); });
        c->keep_ = object;
        return c;
    }
    explicit CallWithNode(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    CallWithNode* clone() const override;

  protected:
    void execute() override;

  private:
    std::function<void(Node*)> fn_;
    RefPtr<Ref> keep_;
};

// Calls a function with the node and a pointer the engine does not own.
class CallWithData : public InstantAction {
  public:
    // Calls `fn(node, data)` (autoreleased).
    static CallWithData* create(std::function<void(Node*, void*)> fn, void* data);
    CallWithData(std::function<void(Node*, void*)> fn, void* data)
        : fn_(std::move(fn)), data_(data) {}
    CallWithData* clone() const override;

  protected:
    void execute() override;

  private:
    std::function<void(Node*, void*)> fn_;
    void* data_;
};

// Calls a function with an engine object that the action keeps alive.
class CallWithObject : public InstantAction {
  public:
    // Calls `fn(object)`; `object` is retained until the action dies (autoreleased).
    static CallWithObject* create(std::function<void(Ref*)> fn, Ref* object);
    // Calls `method(object)` of `receiver`, keeping both alive (autoreleased).
    template <class T, class O>
    static CallWithObject* create(T* receiver, void (T::*method)(O*), Ref* object) {
        static_assert(std::is_base_of_v<Ref, T>, "the receiver must be an engine object");
        CallWithObject* c =
            create([receiver, method](Ref* o) { (receiver->*method)(static_cast<O*>(o)); }, object);
        c->keepReceiver_ = receiver;
        return c;
    }
    CallWithObject(std::function<void(Ref*)> fn, Ref* object)
        : fn_(std::move(fn)), object_(object) {}
    CallWithObject* clone() const override;

  protected:
    void execute() override;

  private:
    std::function<void(Ref*)> fn_;
    RefPtr<Ref> object_;
    RefPtr<Ref> keepReceiver_;
};

}  // namespace glint
