// Glint reference counting: the intrusive count every engine object carries, and RefPtr, the
// owning handle for members and containers.
//
// Depends on: nothing but the standard library.
//
// Design decisions:
// - A new object starts with a count of 1, owned by whoever called `new`. `create` functions
//   hand that reference to the current autorelease pool (autorelease_pool.h), so the object dies
//   at the end of the frame unless something retained it meanwhile (a parent node, a RefPtr).
// - Counts are plain integers: every engine object lives on the main thread.
// - The scheduler and the action manager do not own their targets. They mark a target as
//   observed, and the object's destructor tells them it is gone, so a target that dies with
//   callbacks or actions still registered is simply dropped from them (no dangling pointer).
// - Misuse (releasing an object whose count is already 0) is logged and ignored, never a crash.
#pragma once

#include <cstdint>
#include <utility>

namespace glint {

// Base of every reference-counted engine object.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one owner.
    void retain() { ++refs_; }
    // Drops one owner; the object is deleted when the last one goes.
    void release() {
        if (refs_ > 1) {
            --refs_;
        } else {
            releaseLast();
        }
    }
    // Hands one reference to the current autorelease pool, which releases it at the end of the
    // frame. Returns this object.
    Ref* autorelease();
    // Current number of owners (pending autoreleases included).
    uint32_t referenceCount() const { return refs_; }

    // Engine-internal: the scheduler and the action manager set this so that the destructor
    // reports the object's death to them.
    void markObserved() { observed_ = true; }

  private:
    void releaseLast();

    uint32_t refs_ = 1;
    bool observed_ = false;
};

// Hands `object`'s creation reference to the current pool and returns it with its own type:
// `return autoreleased(new Widget(...));`.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// ---------------------------------------------------------------------------------------------
// RefPtr: an owning handle. Copying retains, destruction releases; raw pointers convert in and
// out freely so engine calls that take or return `T*` stay natural.

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Shares ownership of an existing object (retains it).
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.get()) {
        if (p_) p_->retain();
        o = nullptr;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }

    // reset() takes the new reference before it lets the old one go: self-assignment is safe.
    RefPtr& operator=(const RefPtr& o) {  // NOLINT(bugprone-unhandled-self-assignment)
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    // Takes over the caller's reference without retaining (for objects fresh from `new`).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    // Replaces the held object; retains the new one before releasing the old one, so resetting
    // to the same object is safe.
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

namespace detail {

// Something that keeps raw pointers to Refs without owning them and must forget an object when
// it is destroyed (the scheduler, the action manager).
class RefObserver {
  public:
    RefObserver();
    RefObserver(const RefObserver&) = delete;
    RefObserver& operator=(const RefObserver&) = delete;
    virtual ~RefObserver();
    // Called from the destructor of an observed object; `dead` must not be dereferenced.
    virtual void refDestroyed(Ref* dead) = 0;
};

}  // namespace detail
}  // namespace glint
